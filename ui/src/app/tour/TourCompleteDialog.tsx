import { Check, ChevronRight } from "lucide-react";
import { Button } from "@/kit/button";

export function TourCompleteDialog({ open, onDone }: { open: boolean; onDone: () => void }) {
  if (!open) return null;
  return (
    <div className="qmw-tour-complete" role="dialog" aria-modal="true" aria-labelledby="qmw-tour-complete-title">
      <div className="qmw-tour-complete-card qmw-card fade-up">
        <div className="qmw-tour-complete-mark">
          <Check />
        </div>
        <div id="qmw-tour-complete-title" className="h2">
          You're all set.
        </div>
        <p className="lede">Replay this tour any time from Settings → Help & tips.</p>
        <Button size="lg" className="min-w-[200px]" onClick={onDone}>
          Go to Raid Check
          <ChevronRight />
        </Button>
      </div>
    </div>
  );
}
