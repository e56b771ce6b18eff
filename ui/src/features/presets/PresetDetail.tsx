import { Clock, Loader2 } from "lucide-react";
import { Button } from "@/kit/button";
import { Card, CardContent } from "@/kit/card";
import type { PresetItem, TimelineSummary } from "@/native/records";
import {
  description,
  MAX_LABELS_SHOWN,
  MAX_TIMELINES_SHOWN,
  plural,
  willPreserve,
  willWriteFiles,
} from "@/features/presets/presetTexts";
import { isolate } from "@/kit/isolate";

// Written with "/", as this system writes paths (the status line's folder label does too).
const BACKUPS_FOLDER = "backups/";

type PresetDetailProps = {
  item: PresetItem;
  processing: boolean;
  onAccept: () => void;
  onDecline: () => void;
};

function TimelineRow({ timeline }: { timeline: TimelineSummary }) {
  const labels = (timeline.labels ?? []).slice(0, MAX_LABELS_SHOWN);
  return (
    <li className="flex flex-col gap-0.5 rounded-md border px-3 py-2" data-testid="timeline">
      <div className="flex flex-wrap gap-2 text-sm font-medium">
        <span>E{timeline.encounterId}</span>
        <span>diff {timeline.difficulty}</span>
        <span>{timeline.profile}</span>
      </div>
      <div className="text-xs text-muted-foreground">
        {plural(timeline.reminderCount, "reminder")}
        {timeline.audioCueCount > 0 && ` · ${timeline.audioCueCount} audio`}
        {labels.length > 0 && ` · ${labels.map(isolate).join(" · ")}`}
      </div>
    </li>
  );
}

function TimelineCoverage({ timelines }: { timelines: TimelineSummary[] }) {
  const hidden = timelines.length - MAX_TIMELINES_SHOWN;
  return (
    <section className="flex flex-col gap-2">
      <div className="eyebrow">Timeline coverage</div>
      <ul className="grid gap-2 sm:grid-cols-2">
        {timelines.slice(0, MAX_TIMELINES_SHOWN).map((timeline) => (
          <TimelineRow key={`${timeline.encounterId}|${timeline.difficulty}|${timeline.profile}`} timeline={timeline} />
        ))}
      </ul>
      {hidden > 0 && (
        <p className="text-xs text-muted-foreground">{`+${hidden} more timeline${hidden === 1 ? "" : "s"}`}</p>
      )}
    </section>
  );
}

export function PresetDetail({ item, processing, onAccept, onDecline }: PresetDetailProps) {
  const impact = item.impact;
  const writes = willWriteFiles(item.target, impact);
  return (
    <Card aria-label="Preset detail">
      <CardContent className="flex flex-col gap-4">
        <div className="flex flex-col gap-1">
          <div className="eyebrow">{item.target}</div>
          <h3 className="h3">
            {item.state === "new" ? "New preset" : "Update available"} · v{item.version}
            {item.previousVersion && <span className="text-muted-foreground"> from v{item.previousVersion}</span>}
          </h3>
          <p className="text-sm text-muted-foreground">{description(item)}</p>
        </div>
        <div className="grid gap-4 sm:grid-cols-2">
          <section className="flex flex-col gap-1.5" aria-label="Will write">
            <div className="eyebrow">Will write</div>
            {impact?.writeSummary && <p className="text-sm">{impact.writeSummary}</p>}
            <ul className="flex flex-col gap-1 mono text-xs">
              {writes.map((file) => (
                <li key={file}>{file}</li>
              ))}
            </ul>
          </section>
          <section className="flex flex-col gap-1.5" aria-label="Will preserve">
            <div className="eyebrow">Will preserve</div>
            <ul className="flex flex-col gap-1 text-sm">
              {willPreserve(item.target, impact).map((kept) => (
                <li key={kept}>{kept}</li>
              ))}
            </ul>
          </section>
        </div>
        {impact?.timelines?.length ? <TimelineCoverage timelines={impact.timelines} /> : null}
        {impact?.warnings?.length ? (
          <ul className="flex flex-col gap-1 text-sm text-[var(--warning,#d97706)]" aria-label="Warnings">
            {impact.warnings.map((warning) => (
              <li key={warning}>{warning}</li>
            ))}
          </ul>
        ) : null}
        {/* One sentence that wraps as text, the file and the folder in the mono face. */}
        <p className="text-xs text-muted-foreground" data-testid="staging-note">
          <Clock className="mr-1 inline size-3 align-[-0.125em]" aria-hidden />
          Close World of Warcraft before staging. A snapshot of your current <code>{writes[0]}</code> is saved to{" "}
          <code>{BACKUPS_FOLDER}</code>, then the desktop app writes a QMW-managed block for next login. Restorable in
          one click from the <strong>Backups</strong> tab.
        </p>
        <div className="flex flex-wrap gap-2">
          <Button onClick={onAccept} disabled={processing}>
            {processing && <Loader2 className="animate-spin" aria-hidden />}
            {processing ? "Staging…" : "Accept & stage"}
          </Button>
          <Button variant="outline" onClick={onDecline} disabled={processing}>
            Skip this version
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
