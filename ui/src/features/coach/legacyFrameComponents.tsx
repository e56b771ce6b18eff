import type { ComponentRenderer } from "@json-render/react";
import { CoachInlineText } from "@/features/coach/CoachInlineText";
import { CitationChip } from "@/features/coach/CitationChips";
import { elementRenderer } from "@/features/coach/frameElement";
import {
  EvidenceLabelCell,
  EvidenceSourceCell,
  EvidenceTableFrame,
  LabelOverDetail,
  LaneHeading,
  MutedLine,
  OwnerTimingBadges,
  PatternList,
  PlayerName,
  SeverityBadge,
  SeverityTags,
} from "@/features/coach/framePieces";
import type { ComponentName } from "@/features/coach/frameProps";
import { trendImproved, trendPath } from "@/features/coach/trendPath";
import { Alert, AlertDescription } from "@/kit/alert";
import { Badge } from "@/kit/badge";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/card";
import { cn } from "@/kit/cn";
import { TableRow } from "@/kit/table";

// Display of the older panel components, kept so that old findings still show.
export const LEGACY_COMPONENTS: Partial<Record<ComponentName, ComponentRenderer>> = {
  CoachLayout: elementRenderer<"CoachLayout">((props, children) => (
    <Card
      className="coach-layout"
      data-mode={props.mode}
      data-density={props.density}
      size={props.density === "compact" ? "sm" : "default"}
    >
      <CardContent className="coach-stack">{children}</CardContent>
    </Card>
  )),

  FindingHeader: elementRenderer<"FindingHeader">((props, children) => (
    <header className="coach-stack">
      <div className="coach-frame-head">
        <div className="min-w-0">
          {props.eyebrow && <div className="coach-eyebrow">{props.eyebrow}</div>}
          <h3 className="coach-title">
            <CoachInlineText text={props.title} />
          </h3>
        </div>
        <SeverityTags severity={props.severity} scope={props.scope} phase={props.phase} />
      </div>
      {children && <div className="coach-muted text-xs">{children}</div>}
    </header>
  )),

  Section: elementRenderer<"Section">((props, children) => (
    <section className="coach-stack">
      <LaneHeading title={props.title} description={props.description} />
      {children}
    </section>
  )),

  TextBlock: elementRenderer<"TextBlock">((props) => (
    <Alert variant={props.tone === "warning" ? "destructive" : "default"} data-tone={props.tone}>
      <AlertDescription className={cn(props.tone !== "muted" && "text-foreground")}>
        <p>
          <CoachInlineText text={props.body} />
        </p>
      </AlertDescription>
    </Alert>
  )),

  MetricRow: elementRenderer<"MetricRow">((props) => (
    <div className="coach-row items-center">
      <div className="min-w-0 flex-1">
        <LabelOverDetail label={props.label} detail={props.detail} />
      </div>
      {props.trend && <Badge variant="outline">{props.trend}</Badge>}
      <strong className="coach-mono">
        <CoachInlineText text={props.value} />
      </strong>
    </div>
  )),

  EvidenceList: elementRenderer<"EvidenceList">((props) => (
    <EvidenceTableFrame headers={["Evidence", "Source"]}>
      {props.items.map((item, index) => (
        <TableRow key={index}>
          <EvidenceLabelCell label={item.label} detail={item.detail} />
          <EvidenceSourceCell source={item.source} />
        </TableRow>
      ))}
    </EvidenceTableFrame>
  )),

  PullTimeline: elementRenderer<"PullTimeline">((props) => (
    <div className="coach-stack">
      {props.events.map((event, index) => (
        <div key={index} className="coach-row items-start">
          <span className="coach-mono">{event.time}</span>
          <div className="min-w-0 flex-1">
            <div className="flex flex-wrap items-center gap-1.5">
              <CoachInlineText text={event.label} />
              <SeverityBadge severity={event.severity} />
            </div>
            <MutedLine text={event.detail} />
          </div>
        </div>
      ))}
    </div>
  )),

  PlayerDossier: elementRenderer<"PlayerDossier">((props) => (
    <Card size="sm">
      <CardHeader>
        <CardTitle className="flex flex-wrap items-center gap-1.5">
          <PlayerName as="span" name={props.player} className={props.className} role={props.role} />
        </CardTitle>
        <CardDescription>
          <CoachInlineText text={props.summary} />
        </CardDescription>
      </CardHeader>
      {props.patterns && props.patterns.length > 0 && (
        <CardContent>
          <PatternList patterns={props.patterns} />
        </CardContent>
      )}
    </Card>
  )),

  TrendStrip: elementRenderer<"TrendStrip">((props) => {
    const last = props.points[props.points.length - 1];
    return (
      <div className="coach-stack">
        <div className="flex items-center justify-between gap-2">
          <span>
            <CoachInlineText text={props.label} />
          </span>
          <Badge
            variant={trendImproved(props.points, props.direction) ? "default" : "outline"}
          >{`${last}${props.unit ?? ""}`}</Badge>
        </div>
        <svg
          viewBox="0 0 100 40"
          className="coach-sparkline"
          role="img"
          aria-label={`${props.label} trend`}
          preserveAspectRatio="none"
        >
          <path
            d={trendPath(props.points)}
            fill="none"
            stroke="currentColor"
            strokeWidth={1.5}
            vectorEffect="non-scaling-stroke"
          />
        </svg>
      </div>
    );
  }),

  ActionList: elementRenderer<"ActionList">((props) => (
    <div className="coach-stack">
      {props.items.map((item, index) => (
        <div key={index} className="coach-row items-center" data-done={item.done ? "true" : undefined}>
          <span className="min-w-0 flex-1">
            {index + 1}. <CoachInlineText text={item.action} />
          </span>
          <OwnerTimingBadges owner={item.owner} timing={item.timing} />
        </div>
      ))}
    </div>
  )),

  SourceLink: elementRenderer<"SourceLink">((props) => <CitationChip citation={props} guessKind={false} />),
};
