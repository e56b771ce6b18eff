import * as DialogPrimitive from "@radix-ui/react-dialog";
import { Check, ChevronRight } from "lucide-react";
import { Button } from "@/kit/button";
import { useReturnFocus } from "@/kit/use-return-focus";

type TourCompleteDialogProps = {
  open: boolean;
  // "Go to Raid Check".
  onDone: () => void;
  // Escape closes it where the player is.
  onDismiss: () => void;
};

export function TourCompleteDialog({ open, onDone, onDismiss }: TourCompleteDialogProps) {
  const returnFocus = useReturnFocus({});
  if (!open) return null;
  return (
    <DialogPrimitive.Root open onOpenChange={(stillOpen) => !stillOpen && onDismiss()}>
      <DialogPrimitive.Portal>
        <DialogPrimitive.Content className="qmw-tour-complete" {...returnFocus}>
          <div className="qmw-tour-complete-card qmw-card fade-up">
            <div className="qmw-tour-complete-mark">
              <Check />
            </div>
            <DialogPrimitive.Title className="h2">You're all set.</DialogPrimitive.Title>
            <DialogPrimitive.Description className="lede">
              Replay this tour any time from Settings → Help & tips.
            </DialogPrimitive.Description>
            <Button size="lg" className="min-w-[200px]" onClick={onDone}>
              Go to Raid Check
              <ChevronRight />
            </Button>
          </div>
        </DialogPrimitive.Content>
      </DialogPrimitive.Portal>
    </DialogPrimitive.Root>
  );
}
