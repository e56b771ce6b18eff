import { Download, Trash2 } from "lucide-react";
import { CoachFindingCard } from "@/features/coach/CoachFindingCard";
import { relativeTime } from "@/features/coach/coachTime";
import { isLiveFinding } from "@/features/coach/findings";
import { isCoachCanvas } from "@/features/coach/frameFormats";
import type { CoachFinding } from "@/native/records";
import { Button } from "@/kit/button";
import { Spinner } from "@/kit/spinner";

type FindingsStreamProps = {
  findings: CoachFinding[];
  watching: boolean;
  exportBusy: boolean;
  onExport: () => void;
  onClear: () => void;
};

// The findings as cards, oldest first; findings that carry a canvas feed the canvas instead.
export function FindingsStream({ findings, watching, exportBusy, onExport, onClear }: FindingsStreamProps) {
  if (findings.length === 0) {
    return (
      <p className="coach-muted text-sm" data-testid="coach-stream-empty">
        {watching
          ? "Watching. Live frames will land here as the agent observes new pulls."
          : "Start a session to see live frames, or ask a question for a structured analysis."}
      </p>
    );
  }
  // eslint-disable-next-line react-hooks/purity -- the times are read at render: each poll that changes the list renders it anew
  const now = Date.now();
  const newest = findings[findings.length - 1]!;
  return (
    <section className="coach-stack" data-testid="coach-stream">
      <div className="flex items-center justify-between gap-2">
        <span className="coach-muted text-sm">
          {`${findings.length} ${findings.length === 1 ? "output" : "outputs"} · last ${relativeTime(newest.createdAt ?? 0, now)}`}
        </span>
        <span className="flex gap-2">
          <Button size="sm" variant="outline" disabled={exportBusy} onClick={onExport}>
            {exportBusy ? (
              <>
                <Spinner /> Exporting…
              </>
            ) : (
              <>
                <Download /> Export
              </>
            )}
          </Button>
          {watching && (
            <Button size="sm" variant="ghost" onClick={onClear}>
              <Trash2 /> Clear all
            </Button>
          )}
        </span>
      </div>
      {findings
        .filter((finding) => !isCoachCanvas(finding.canvas))
        .map((finding, index) => (
          <CoachFindingCard key={`${finding.id}:${index}`} finding={finding} live={isLiveFinding(finding, now)} />
        ))}
    </section>
  );
}
