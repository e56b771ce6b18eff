import { RefreshCw, Settings } from "lucide-react";
import { Button } from "@/kit/button";
import { Card, CardContent } from "@/kit/card";
import { PageHeader } from "@/kit/page-header";
import { StatusBadge } from "@/kit/status";
import { CleanupList, type CleanupHandlers } from "@/features/readiness/CleanupList";
import type { ReadinessRow, ReadinessSummary } from "@/features/readiness/model";
import { PackageRowList } from "@/features/readiness/PackagesView";

type RaidCheckViewProps = CleanupHandlers & {
  onRowAction: (row: ReadinessRow) => void;
  recentlyFixed: string[];
  summary: ReadinessSummary;
  busy: boolean;
  toolkitLoaded: boolean;
  onScan: () => void;
  onUpdateAll: () => void;
  onOpenSettings: () => void;
};

export function RaidCheckView({ summary, busy, onScan, onUpdateAll, onOpenSettings, onRowAction, recentlyFixed, ...cleanup }: RaidCheckViewProps) {
  const verdict =
    summary.state === "ready"
      ? "Ready to raid."
      : summary.state === "attention"
        ? `${summary.requiredAttention.length} required packages need attention.`
        : "Set up Quillmarrow.";
  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader
        eyebrow="Raid Check"
        title={verdict}
        tourTarget="hero"
        actions={
          <>
            <Button size="sm" variant="outline" onClick={onOpenSettings}>
              <Settings />
              Settings
            </Button>
            <Button size="sm" variant="outline" disabled={summary.bulkInstallable.length === 0 || busy} onClick={onUpdateAll}>
              Update all
            </Button>
            <Button size="sm" onClick={onScan} disabled={busy}>
              <RefreshCw />
              Scan now
            </Button>
          </>
        }
      />
      <Card size="sm">
        <CardContent className="flex items-center gap-3">
          <StatusBadge kind={summary.state === "ready" ? "ready" : summary.state === "attention" ? "update" : "idle"} />
          <span className="mono">
            {summary.requiredReady}/{summary.requiredTotal} required
          </span>
        </CardContent>
      </Card>
      <PackageRowList rows={summary.requiredAttention} busy={busy} onRowAction={onRowAction} recentlyFixed={recentlyFixed} />
      <CleanupList {...cleanup} />
    </div>
  );
}
