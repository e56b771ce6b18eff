import type { AcceptedPresetItem, PresetBackup } from "@/native/records";
import { isRequired } from "@/features/presets/presetTexts";
import { RestoreBackupButton } from "@/features/presets/RestoreBackupButton";
import { timeAgo } from "@/shared/relativeTime";

type AppliedPresetsProps = {
  items: AcceptedPresetItem[];
  backups: PresetBackup[];
  processingId: string | null;
  onRestore: (backupId: string) => void;
};

export function AppliedPresets({ items, backups, processingId, onRestore }: AppliedPresetsProps) {
  return (
    <ul className="flex flex-col gap-2" aria-label="Applied presets">
      {items.map((item) => {
        const backup = backups.find((each) => each.id === item.backupId);
        return (
          <li
            key={item.id}
            className="flex flex-wrap items-center justify-between gap-3 rounded-lg border bg-card px-4 py-3"
          >
            <div className="flex min-w-0 flex-col gap-0.5">
              <div className="flex flex-wrap items-center gap-2 text-sm">
                <span className="font-medium">{item.target}</span>
                <span className="mono text-xs">v{item.version}</span>
                {isRequired(item.enforcement) && <span className="text-xs text-muted-foreground">required</span>}
              </div>
              <div className="text-xs text-muted-foreground">
                Applied {timeAgo(item.acceptedAt)}
                {backup && ` · Backup ${backup.id}`}
              </div>
            </div>
            {backup && <RestoreBackupButton backupId={backup.id} processingId={processingId} onRestore={onRestore} />}
          </li>
        );
      })}
    </ul>
  );
}
