import { cn } from "@/kit/cn";
import { KindTag } from "@/kit/kind-tag";
import { shortStatusLabel, statusKindOf } from "@/kit/labels";
import { PackageActionButton } from "@/kit/package-action-button";
import { StatusBadge, StatusDot } from "@/kit/status";
import { actionOf, isInstallable, PRESET_SOURCE, type ReadinessRow } from "@/features/readiness/model";
import { useRowRun, type RowActionHandler } from "@/features/readiness/useRowRun";

type NextActionRowProps = { row: ReadinessRow; busy: boolean; recentlyFixed: boolean; onRowAction: RowActionHandler };

export function NextActionRow({ row, busy, recentlyFixed, onRowAction }: NextActionRowProps) {
  const { running, run } = useRowRun(row, onRowAction);
  const shownReady = row.status === "Ready" || recentlyFixed;
  const kind = shownReady ? "ready" : statusKindOf(row.status);
  // A package the app cannot install itself is handled at its source, so its button says so.
  const opensSource = row.source !== PRESET_SOURCE && !isInstallable(row);
  return (
    <li
      className="readiness-row relative flex items-center gap-3 px-4 py-3"
      data-testid="next-action"
      data-row-id={row.id}
    >
      {running && <span className="readiness-sweep" aria-hidden="true" />}
      <StatusDot kind={kind} className={cn(recentlyFixed && "readiness-flip")} />
      <div className="flex min-w-0 flex-1 flex-col">
        <span className="h3 truncate" data-testid="row-name">
          {row.name}
        </span>
        <span className="lede truncate" data-testid="row-details">
          {row.details}
        </span>
      </div>
      <KindTag kind={row.kind} />
      <span className="mono text-xs" data-testid="row-versions">
        {row.installedVersion || "—"} → {row.requiredVersion}
      </span>
      <StatusBadge kind={kind} text={shownReady ? "Ready" : shortStatusLabel(row.status)} />
      {shownReady ? (
        <span className="min-w-20" />
      ) : (
        <PackageActionButton
          compact
          kind={row.kind}
          action={actionOf(row)}
          external={opensSource}
          installing={running}
          disabled={busy}
          onClick={() => void run()}
        />
      )}
    </li>
  );
}
