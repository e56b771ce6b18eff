import { FolderArchive } from "lucide-react";
import type { PresetBackup } from "@/native/records";
import { plural } from "@/features/presets/presetTexts";
import { RestoreBackupButton } from "@/features/presets/RestoreBackupButton";
import { timeAgo } from "@/shared/relativeTime";

type PresetBackupsProps = {
  backups: PresetBackup[];
  processingId: string | null;
  onRestore: (backupId: string) => void;
};

export function PresetBackups({ backups, processingId, onRestore }: PresetBackupsProps) {
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-x-1.5 gap-y-1 rounded-lg border px-4 py-2 text-xs text-muted-foreground">
        <FolderArchive className="size-3.5" aria-hidden />
        <span>Backups live at</span>
        <code>Quillmarrow/backups/</code>
        <span>Kept indefinitely · close WoW before staging or restoring</span>
      </div>
      <ul className="flex flex-col gap-2" aria-label="Backups">
        {[...backups].reverse().map((backup) => {
          // A file the config created has no copy: restoring takes it away.
          const first = backup.files[0] ?? backup.absentFiles[0];
          return (
            <li key={backup.id} className="flex flex-col gap-2 rounded-lg border bg-card px-4 py-3">
              <div className="flex flex-wrap items-center justify-between gap-3">
                <div className="flex min-w-0 flex-col gap-0.5">
                  <div className="text-sm">
                    <span className="mono">{backup.id}</span>{" "}
                    <span className="text-muted-foreground">
                      · {backup.presetId} v{backup.presetVersion}
                    </span>
                  </div>
                  <div className="text-xs text-muted-foreground">
                    Created {timeAgo(backup.createdAt)} ·{" "}
                    {plural(backup.files.length + backup.absentFiles.length, "file")}
                  </div>
                </div>
                <RestoreBackupButton backupId={backup.id} processingId={processingId} onRestore={onRestore} />
              </div>
              {first && (
                <dl className="grid grid-cols-[auto_minmax(0,1fr)] gap-x-3 gap-y-0.5 mono text-xs">
                  <dt className="text-muted-foreground">Original</dt>
                  <dd className="truncate">{first.originalPath}</dd>
                  <dt className="text-muted-foreground">Backup</dt>
                  <dd className="truncate">
                    {"backupPath" in first ? first.backupPath : "none: there was no file before this config"}
                  </dd>
                </dl>
              )}
            </li>
          );
        })}
      </ul>
    </div>
  );
}
