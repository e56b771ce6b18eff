import { Info, Lightbulb, ShieldAlert, Sparkles, TriangleAlert, type LucideIcon } from "lucide-react";
import { CitationChips } from "@/features/coach/CitationChips";
import { CoachFrameRenderer } from "@/features/coach/CoachFrameRenderer";
import { CoachInlineText } from "@/features/coach/CoachInlineText";
import { Tags } from "@/features/coach/framePieces";
import { isCoachFrame, isCoachPanel, type JsonObject } from "@/features/coach/frameFormats";
import type { CoachFinding } from "@/native/records";
import { Alert, AlertDescription, AlertTitle } from "@/kit/alert";

const SEVERITY_ICONS: Record<string, LucideIcon> = {
  critical: ShieldAlert,
  warning: TriangleAlert,
  tip: Sparkles,
  info: Info,
};

const text = (value: unknown): string | undefined => (typeof value === "string" ? value : undefined);
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

function LiveTag() {
  return <span className="coach-live-tag">live</span>;
}

function FrameCard({ frame, live }: { frame: JsonObject; live: boolean }) {
  return (
    <div className="coach-card" data-severity={text(frame.severity)} data-live={live ? "true" : undefined}>
      {live && <LiveTag />}
      <CoachFrameRenderer data={frame.data} />
    </div>
  );
}

function PanelCard({ panel, live }: { panel: JsonObject; live: boolean }) {
  const severity = text(panel.severity) ?? "";
  const Icon = SEVERITY_ICONS[severity];
  const pulls = list(panel.pullRefs).filter((pull) => typeof pull === "number");
  const failureModes = list(panel.failureModes).filter((mode): mode is string => typeof mode === "string");
  const citations = list(panel.citations).filter(
    (citation): citation is JsonObject => typeof citation === "object" && citation !== null,
  );
  const suggest = text(panel.suggest);
  return (
    <div className="coach-card" data-severity={severity} data-live={live ? "true" : undefined}>
      <header className="coach-card-head">
        <span className="coach-chip" data-testid="panel-chip">
          {Icon && <Icon aria-label={severity} className="size-3" />}
          coach-ui
        </span>
        <strong className="min-w-0 flex-1">
          <CoachInlineText text={text(panel.title)} />
        </strong>
        <Tags
          tags={[text(panel.scope), text(panel.phase), pulls.length > 0 ? `pull ${pulls.join(", ")}` : undefined]}
        />
        {live && <LiveTag />}
      </header>
      <CoachFrameRenderer data={panel.data} />
      {suggest !== undefined && (
        <div className="coach-suggest">
          <Lightbulb aria-hidden className="size-4" />
          <span>
            <CoachInlineText text={suggest} />
          </span>
        </div>
      )}
      {failureModes.length > 0 && (
        <details className="coach-failure-modes">
          <summary>Failure modes</summary>
          <ul className="coach-bullets">
            {failureModes.map((mode, index) => (
              <li key={index}>
                <CoachInlineText text={mode} />
              </li>
            ))}
          </ul>
        </details>
      )}
      {citations.length > 0 && <CitationChips citations={citations} />}
    </div>
  );
}

function FallbackCard({ finding, live }: { finding: Partial<CoachFinding>; live: boolean }) {
  const citations = list(finding.citations).filter(
    (citation): citation is JsonObject => typeof citation === "object" && citation !== null,
  );
  return (
    <div className="coach-card" data-severity={text(finding.severity)} data-live={live ? "true" : undefined}>
      <header className="coach-card-head">
        <span className="coach-chip">
          <TriangleAlert aria-hidden className="size-3" />
          invalid v2 panel
        </span>
        <strong className="min-w-0 flex-1">
          <CoachInlineText text={text(finding.title)} />
        </strong>
        {live && <LiveTag />}
      </header>
      <Alert variant="destructive">
        <AlertTitle>Coach output missing v2 UI</AlertTitle>
        <AlertDescription>
          <p>
            This finding did not include a valid <code>v: 2</code> <code>coach-ui</code> payload.
            {finding.body ? ` ${finding.body}` : ""}
          </p>
        </AlertDescription>
      </Alert>
      {citations.length > 0 && <CitationChips citations={citations} />}
    </div>
  );
}

// A finding's card: its v3 frame, else its older v2 panel, else a card saying what is missing.
export function CoachFindingCard({ finding, live }: { finding: Partial<CoachFinding>; live: boolean }) {
  if (isCoachFrame(finding.frame)) return <FrameCard frame={finding.frame} live={live} />;
  if (isCoachPanel(finding.panel)) return <PanelCard panel={finding.panel} live={live} />;
  return <FallbackCard finding={finding} live={live} />;
}
