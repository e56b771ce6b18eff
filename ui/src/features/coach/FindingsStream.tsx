import { Download, Trash2 } from "lucide-react";
import { memo, useMemo } from "react";
import { CoachFindingCard } from "@/features/coach/CoachFindingCard";
import { coachTimeAgo } from "@/shared/relativeTime";
import { isLiveFinding } from "@/features/coach/findings";
import { isCoachCanvas } from "@/features/coach/frameFormats";
import type { CoachFinding } from "@/native/records";
import { Button } from "@/kit/button";
import { Spinner } from "@/kit/spinner";
import { useWindowedList } from "@/kit/use-windowed-list";

type FindingsStreamProps = {
  findings: CoachFinding[];
  watching: boolean;
  exportBusy: boolean;
  onExport: () => void;
  onClear: () => void;
};

// A card's height before it is drawn.
const CARD_ESTIMATE = 160;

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
          {`${findings.length} ${findings.length === 1 ? "output" : "outputs"} · last ${coachTimeAgo(newest.createdAt ?? 0, now)}`}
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
      <FindingCards findings={findings} now={now} />
    </section>
  );
}

// Only the cards in or near the view are drawn, so thousands of findings cost what a screenful does.
function FindingCards({ findings, now }: { findings: CoachFinding[]; now: number }) {
  const cards = useMemo(() => findings.filter((finding) => !isCoachCanvas(finding.canvas)), [findings]);
  // A finding's id names its card; the service may list one id twice.
  const keys = useMemo(() => {
    const seen = new Map<string, number>();
    return cards.map((finding) => {
      const times = seen.get(finding.id) ?? 0;
      seen.set(finding.id, times + 1);
      return times === 0 ? finding.id : `${finding.id}:${times}`;
    });
  }, [cards]);
  const { listRef, listProps, slots, rowProps } = useWindowedList(keys, CARD_ESTIMATE);
  return (
    <div
      ref={listRef}
      {...listProps}
      role="list"
      aria-label="Findings"
      className="coach-stack"
      data-testid="coach-cards"
    >
      {slots.map((slot) =>
        slot.kind === "space" ? (
          <div key={slot.key} aria-hidden="true" style={{ height: slot.height }} />
        ) : (
          <div
            key={keys[slot.index]}
            role="listitem"
            aria-setsize={cards.length}
            aria-posinset={slot.index + 1}
            data-finding-id={cards[slot.index]!.id}
            {...rowProps(keys[slot.index]!)}
          >
            <FindingCard finding={cards[slot.index]!} live={isLiveFinding(cards[slot.index]!, now)} />
          </div>
        ),
      )}
    </div>
  );
}

// A card is drawn again only when its finding or its live tag changes.
const FindingCard = memo(CoachFindingCard);
