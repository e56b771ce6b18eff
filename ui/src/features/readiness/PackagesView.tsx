import { cn } from "@/kit/cn";
import { EmptyState } from "@/kit/empty-state";
import { KindTag } from "@/kit/kind-tag";
import { shortStatusLabel, statusKindOf } from "@/kit/labels";
import { PackageActionButton } from "@/kit/package-action-button";
import { PageHeader } from "@/kit/page-header";
import { StatusBadge } from "@/kit/status";
import { CleanupList, type CleanupHandlers } from "@/features/readiness/CleanupList";
import { isInstallable, type ReadinessRow } from "@/features/readiness/model";

type RowListProps = { rows: ReadinessRow[]; busy: boolean; onRowAction: (row: ReadinessRow) => void; recentlyFixed: string[] };

export function PackageRowList({ rows, busy, onRowAction, recentlyFixed }: RowListProps) {
  return (
    <ul className="flex flex-col gap-2">
      {rows.map((row) => (
        <li key={row.id} className={cn("qmw-card flex items-center gap-3 px-4 py-3", recentlyFixed.includes(row.id) && "is-recently-fixed")}>
          <KindTag kind={row.kind} />
          <span className="h3 flex-1 truncate">{row.name}</span>
          <StatusBadge kind={statusKindOf(row.status)} text={shortStatusLabel(row.status)} />
          <PackageActionButton
            compact
            kind={row.kind}
            action={row.status === "Update Required" ? "update" : "install"}
            external={!isInstallable(row)}
            disabled={busy}
            onClick={() => onRowAction(row)}
          />
        </li>
      ))}
    </ul>
  );
}

type PackagesViewProps = RowListProps & CleanupHandlers;

export function PackagesView({ rows, busy, onRowAction, recentlyFixed, ...cleanup }: PackagesViewProps) {
  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader eyebrow="Packages" title="Every package the server lists" tourTarget="addons-header" />
      {rows.length === 0 ? (
        <EmptyState title="No packages yet" description="Sync server data to see the guild's packages." />
      ) : (
        <PackageRowList rows={rows} busy={busy} onRowAction={onRowAction} recentlyFixed={recentlyFixed} />
      )}
      <CleanupList {...cleanup} />
    </div>
  );
}
