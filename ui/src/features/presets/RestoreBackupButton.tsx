import { RotateCcw } from "lucide-react";
import { Button } from "@/kit/button";

type RestoreBackupButtonProps = {
  backupId: string;
  processingId: string | null;
  onRestore: (backupId: string) => void;
};

// The one way a preset backup is put back, wherever the backup is listed.
export function RestoreBackupButton({ backupId, processingId, onRestore }: RestoreBackupButtonProps) {
  return (
    <Button variant="outline" size="sm" disabled={processingId === backupId} onClick={() => onRestore(backupId)}>
      <RotateCcw aria-hidden />
      Restore
    </Button>
  );
}
