import type { ComponentRenderer } from "@json-render/react";
import { CitationChip } from "@/features/coach/CitationChips";
import { CoachInlineText } from "@/features/coach/CoachInlineText";
import { elementRenderer } from "@/features/coach/frameElement";
import {
  EvidenceLabelCell,
  EvidenceSourceCell,
  EvidenceTableFrame,
  LaneHeading,
  MutedLine,
  OwnerTimingBadges,
  PatternList,
  PlayerName,
  SeverityBadge,
  SeverityTags,
  Subtitle,
  Tags,
} from "@/features/coach/framePieces";
import type { ComponentName } from "@/features/coach/frameProps";
import { Badge } from "@/kit/badge";
import { TableCell, TableRow } from "@/kit/table";

// Display of the current frame components.

function pullText(pullRefs: readonly number[] | undefined): string | undefined {
  return pullRefs && pullRefs.length > 0 ? `pull ${pullRefs.join(", ")}` : undefined;
}

export const CURRENT_COMPONENTS: Partial<Record<ComponentName, ComponentRenderer>> = {
  CoachFrame: elementRenderer<"CoachFrame">((props, children) => {
    const hasHead = [props.title, props.eyebrow, props.summary, props.scope, props.phase].some((value) => !!value);
    return (
      <section className="coach-frame" data-severity={props.severity} data-density={props.density}>
        {hasHead && (
          <header className="coach-frame-head">
            <div className="flex min-w-0 flex-col gap-1">
              {props.eyebrow && (
                <div className="coach-eyebrow">
                  <CoachInlineText text={props.eyebrow} />
                </div>
              )}
              {props.title && (
                <h3 className="coach-title">
                  <CoachInlineText text={props.title} />
                </h3>
              )}
              {props.summary && (
                <p className="coach-muted">
                  <CoachInlineText text={props.summary} />
                </p>
              )}
            </div>
            <SeverityTags severity={props.severity} scope={props.scope} phase={props.phase} />
          </header>
        )}
        {children}
      </section>
    );
  }),

  AlertLane: elementRenderer<"AlertLane">((props, children, element) => (
    <section className="coach-stack">
      <LaneHeading title={props.title} description={props.description} />
      {element.children === undefined ? props.emptyText && <p className="coach-muted">{props.emptyText}</p> : children}
    </section>
  )),

  RaidAlert: elementRenderer<"RaidAlert">((props) => {
    const tags = [props.scope, props.phase, pullText(props.pullRefs)].filter(Boolean);
    return (
      <div className="coach-box" data-severity={props.severity}>
        <div className="flex items-start gap-2">
          <SeverityBadge severity={props.severity} />
          <strong>
            <CoachInlineText text={props.title} />
          </strong>
        </div>
        {props.body && (
          <p>
            <CoachInlineText text={props.body} />
          </p>
        )}
        {(tags.length > 0 || props.owner || props.timing) && (
          <div className="flex flex-wrap gap-1">
            <Tags tags={tags} />
            {props.owner && (
              <Badge variant="outline">
                <CoachInlineText text={props.owner} />
              </Badge>
            )}
            {props.timing && (
              <Badge variant="outline" className="coach-mono">
                <CoachInlineText text={props.timing} />
              </Badge>
            )}
          </div>
        )}
      </div>
    );
  }),

  FrameGrid: elementRenderer<"FrameGrid">((props, children) => (
    <div className="coach-grid" data-columns={props.columns} data-density={props.density} data-gap={props.gap}>
      {children}
    </div>
  )),

  InsightCard: elementRenderer<"InsightCard">((props, children) => (
    <div className="coach-box" data-tone={props.tone}>
      {props.eyebrow && (
        <div className="coach-eyebrow">
          <CoachInlineText text={props.eyebrow} />
        </div>
      )}
      <strong>
        <CoachInlineText text={props.title} />
      </strong>
      {props.body && (
        <p>
          <CoachInlineText text={props.body} />
        </p>
      )}
      {children}
    </div>
  )),

  MetricGrid: elementRenderer<"MetricGrid">((props) => (
    <div className="coach-metrics">
      {props.items.map((item, index) => (
        <div key={index} className="coach-metric" data-tone={item.tone} data-severity={item.severity}>
          <div className="coach-eyebrow">
            <CoachInlineText text={item.label} />
          </div>
          <div className="coach-metric-value">
            <CoachInlineText text={item.value} />
          </div>
          <MutedLine text={item.detail} />
          {item.trend && <Badge variant="outline">{item.trend}</Badge>}
        </div>
      ))}
    </div>
  )),

  EvidenceTable: elementRenderer<"EvidenceTable">((props) => {
    const headers = ["Evidence", "Value", "Source"].map((fallback, index) => props.columns?.[index] || fallback);
    const rows = props.items ?? props.rows ?? [];
    return (
      <EvidenceTableFrame headers={headers}>
        {rows.map((row, index) => (
          <TableRow key={index} data-tone={row.tone}>
            <EvidenceLabelCell label={row.label} detail={row.detail} />
            <TableCell>{row.value ? <CoachInlineText text={row.value} /> : "-"}</TableCell>
            <EvidenceSourceCell source={row.source} />
          </TableRow>
        ))}
      </EvidenceTableFrame>
    );
  }),

  Timeline: elementRenderer<"Timeline">((props) => (
    <div className="coach-stack">
      <Subtitle text={props.title} />
      <ol className="coach-timeline">
        {props.events.map((event, index) => (
          <li key={index}>
            <span className="coach-mono">{event.time}</span>
            <span className="coach-dot" data-severity={event.severity} />
            <div>
              <strong>{event.label}</strong>
              <MutedLine text={event.detail} />
            </div>
          </li>
        ))}
      </ol>
    </div>
  )),

  ActionDock: elementRenderer<"ActionDock">((props) => (
    <div className="coach-stack">
      <Subtitle text={props.title} />
      <ol className="coach-actions">
        {props.items.map((item, index) => (
          <li key={index} data-done={item.done ? "true" : undefined}>
            <span className="coach-mono">{index + 1}</span>
            <span className="min-w-0 flex-1">
              <CoachInlineText text={item.action} />
            </span>
            <span className="flex flex-wrap gap-1">
              <OwnerTimingBadges owner={item.owner} timing={item.timing} />
              {item.priority && (
                <Badge variant={item.priority === "critical" ? "destructive" : "outline"}>{item.priority}</Badge>
              )}
            </span>
          </li>
        ))}
      </ol>
    </div>
  )),

  PlayerCallout: elementRenderer<"PlayerCallout">((props) => (
    <div className="coach-box">
      <div className="flex flex-wrap items-center gap-1.5">
        <PlayerName
          as="strong"
          name={props.player ?? props.name ?? "Player"}
          className={props.className}
          role={props.role}
        />
      </div>
      <p>
        <CoachInlineText text={props.summary} />
      </p>
      {props.stats && props.stats.length > 0 && (
        <div className="coach-metrics">
          {props.stats.map((stat, index) => (
            <div key={index} className="coach-metric">
              <div className="coach-metric-value">
                <CoachInlineText text={stat.value} />
              </div>
              <div className="coach-eyebrow">
                <CoachInlineText text={stat.label} />
              </div>
              <MutedLine text={stat.detail} />
            </div>
          ))}
        </div>
      )}
      <PatternList patterns={props.patterns} />
    </div>
  )),

  SourceTray: elementRenderer<"SourceTray">((props) => (
    <div className="flex flex-wrap gap-1.5">
      {(props.sources ?? props.citations ?? []).map((citation, index) => (
        <CitationChip key={index} citation={citation} guessKind={false} />
      ))}
    </div>
  )),
};
