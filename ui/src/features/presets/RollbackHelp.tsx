import { LifeBuoy } from "lucide-react";

// Open by default: it is the one place that says how to undo a staged config.
export function RollbackHelp() {
  return (
    <details open className="rounded-lg border px-4 py-3 text-sm">
      <summary className="flex cursor-pointer items-center gap-2 font-medium">
        <LifeBuoy className="size-4" aria-hidden />
        Rollback safety
      </summary>
      <ul className="mt-2 flex flex-col gap-1 text-muted-foreground">
        <li>
          <strong>Before testing</strong>: close World of Warcraft before staging or restoring SavedVariables.
        </li>
        <li>
          <strong>For rollback</strong>: click <strong>Restore</strong> next to the backup created for that config.
        </li>
        <li>
          <strong>To stop receiving a config entirely</strong>: click <strong>Skip this version</strong> in the Pending
          list, or restore the backup created before it was staged.
        </li>
      </ul>
    </details>
  );
}
