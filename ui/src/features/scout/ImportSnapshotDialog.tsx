import { useState } from "react";
import { Button } from "@/kit/button";
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "@/kit/dialog";
import { Textarea } from "@/kit/input";

const EXAMPLE_SNAPSHOT = `ZAZUV1:${btoa(JSON.stringify({ v: 2, kind: "full_state", region: "US", sessionId: "7f3c9a" }))}`;

type ImportSnapshotDialogProps = {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onImport: (trimmed: string) => void;
};

export function ImportSnapshotDialog({ open, onOpenChange, onImport }: ImportSnapshotDialogProps) {
  const [text, setText] = useState("");
  const trimmed = text.trim();

  const readClipboard = async () => {
    try {
      const clipboardText = await navigator.clipboard.readText();
      if (clipboardText !== "") setText(clipboardText);
    } catch {
      // A blocked clipboard leaves the field to a paste.
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-lg">
        <DialogHeader>
          <div className="eyebrow">Recruit Scout</div>
          <DialogTitle>Import snapshot</DialogTitle>
          <DialogDescription>
            Paste the ZAZUV1: string copied from the Quillmarrow addon (/qmw scout in game).
          </DialogDescription>
        </DialogHeader>
        <Textarea
          aria-label="Snapshot text"
          className="mono min-h-32"
          placeholder={EXAMPLE_SNAPSHOT}
          value={text}
          onChange={(event) => setText(event.target.value)}
        />
        <DialogFooter className="items-center">
          <Button variant="ghost" onClick={() => void readClipboard()}>
            Read clipboard
          </Button>
          {text !== "" && <span className="mono text-xs text-[var(--text-secondary)]">{`${text.length} chars`}</span>}
          <Button variant="outline" onClick={() => onOpenChange(false)}>
            Cancel
          </Button>
          <Button
            disabled={trimmed === ""}
            onClick={() => {
              onImport(trimmed);
              onOpenChange(false);
            }}
          >
            Import
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
