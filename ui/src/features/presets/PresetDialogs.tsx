import * as SwitchPrimitive from "@radix-ui/react-switch";
import { TriangleAlert } from "lucide-react";
import { useId } from "react";
import { Alert, AlertDescription } from "@/kit/alert";
import { Button } from "@/kit/button";
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "@/kit/dialog";
import { offersAudioSwitch } from "@/features/presets/presetTexts";
import type { ConfirmIntent } from "@/features/presets/usePresets";

type ConfirmDialogProps = {
  intent: ConfirmIntent;
  busy: boolean;
  audioCuesEnabled: boolean;
  onAudioCuesChange: (enabled: boolean) => void;
  onCancel: () => void;
  onConfirm: () => void;
};

function AudioCueSwitch({ enabled, onChange }: { enabled: boolean; onChange: (enabled: boolean) => void }) {
  const id = useId();
  return (
    <div className="flex items-start gap-3">
      <SwitchPrimitive.Root
        id={id}
        checked={enabled}
        onCheckedChange={onChange}
        className="relative mt-0.5 inline-flex h-5 w-9 shrink-0 rounded-full border bg-muted data-[state=checked]:bg-[var(--text-primary)]"
      >
        <SwitchPrimitive.Thumb className="block size-4 translate-x-0.5 rounded-full bg-card shadow transition-transform data-[state=checked]:translate-x-4" />
      </SwitchPrimitive.Root>
      <div className="flex flex-col gap-0.5">
        <label htmlFor={id} className="text-sm font-medium">
          Enable QMW TimelineReminders audio cues
        </label>
        <p className="text-xs text-muted-foreground">
          {enabled
            ? "TTS, sound, and countdown fields from this config will be written."
            : "QMW will write these reminders with TTS, sound, and countdown muted."}
        </p>
      </div>
    </div>
  );
}

function WarningAlert({ children }: { children: string }) {
  return (
    <Alert variant="destructive">
      <TriangleAlert aria-hidden />
      <AlertDescription>{children}</AlertDescription>
    </Alert>
  );
}

export function ConfirmDialog({
  intent,
  busy,
  audioCuesEnabled,
  onAudioCuesChange,
  onCancel,
  onConfirm,
}: ConfirmDialogProps) {
  return (
    <Dialog open={intent !== null} onOpenChange={(open) => !open && onCancel()}>
      <DialogContent showCloseButton={false}>
        {intent?.kind === "accept" && (
          <>
            <DialogHeader>
              <DialogTitle>Stage {intent.item.target} config</DialogTitle>
              <DialogDescription>
                Accept {intent.item.id} v{intent.item.version} ({intent.item.enforcement || "optional"}). Quillmarrow
                will back up your current {intent.item.target} SavedVariables before staging anything.
              </DialogDescription>
            </DialogHeader>
            <WarningAlert>
              Close World of Warcraft first. The desktop app writes the accepted config into SavedVariables after
              creating a file backup.
            </WarningAlert>
            {offersAudioSwitch(intent.item) && (
              <AudioCueSwitch enabled={audioCuesEnabled} onChange={onAudioCuesChange} />
            )}
          </>
        )}
        {intent?.kind === "restore" && (
          <>
            <DialogHeader>
              <DialogTitle>Restore SavedVariables backup</DialogTitle>
              <DialogDescription>
                Restore files from backup {intent.backupId}. Close World of Warcraft first so it does not overwrite
                restored SavedVariables on logout.
              </DialogDescription>
            </DialogHeader>
            <WarningAlert>Restoring while WoW is running can be immediately overwritten by the client.</WarningAlert>
          </>
        )}
        <DialogFooter>
          <Button variant="outline" disabled={busy} onClick={onCancel}>
            Cancel
          </Button>
          <Button disabled={busy} onClick={onConfirm}>
            {intent?.kind === "restore" ? "Restore backup" : "Back up & stage"}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
