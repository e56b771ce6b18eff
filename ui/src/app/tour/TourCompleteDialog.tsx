import * as DialogPrimitive from "@radix-ui/react-dialog";
import { Check, ChevronRight } from "lucide-react";
import { Button } from "@/kit/button";

type TourCompleteDialogProps = {
  open: boolean;
  // "Go to Raid Check".
  onDone: () => void;
  // Escape closes it.
  onDismiss: () => void;
  // Where focus goes as it closes.
  onCloseAutoFocus: (event: Event) => void;
};

export function TourCompleteDialog({ open, onDone, onDismiss, onCloseAutoFocus }: TourCompleteDialogProps) {
  if (!open) return null;
  return (
    <DialogPrimitive.Root open onOpenChange={(stillOpen) => !stillOpen && onDismiss()}>
      <DialogPrimitive.Portal>
        <DialogPrimitive.Content className="qmw-tour-complete" onCloseAutoFocus={onCloseAutoFocus}>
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
