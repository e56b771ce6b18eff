import { Clock, Download, RefreshCw, TriangleAlert } from "lucide-react";
import { Alert, AlertDescription } from "@/kit/alert";
import { Button } from "@/kit/button";
import { Spinner } from "@/kit/spinner";
import { StatusBadge, StatusDot } from "@/kit/status";
import { shortStatusLabel, type StatusKind } from "@/kit/labels";
import { Tooltip, TooltipContent, TooltipTrigger } from "@/kit/tooltip";
import { formatRelativeTime } from "@/shared/relativeTime";
import { useFrame, useGameFolder } from "@/shared/useFrame";
import type { AddonUpdateCheck, AddonUpdateStatus, PackageStatusWord } from "@/native/records";
import { useAddonUpdates } from "@/features/addon-updates/useAddonUpdates";

const plural = (count: number) => (count === 1 ? "" : "s");

// Before the first answer, or after a check that listed nothing but its problem, the card knows
// nothing of the add-ons: it never calls them ready or up to date then.
export function knowsAddons(check: AddonUpdateCheck | null): check is AddonUpdateCheck {
  return check !== null && (check.addons.length > 0 || check.warnings.length === 0);
}

export function headline(check: AddonUpdateCheck | null): string {
  if (!check) return "Checking Quillmarrow addons…";
  if (!knowsAddons(check)) return "Could not check Quillmarrow addons";
  const pending = check.pendingCount;
  if (pending > 0) return `${pending} Quillmarrow addon${plural(pending)} need attention`;
  if (check.addons.length === 0) return "No Quillmarrow-managed addons yet";
  return "Quillmarrow addons are ready";
}

function headBadge(check: AddonUpdateCheck | null) {
  if (!check) return <StatusBadge kind="idle" text="Checking" />;
  if (!knowsAddons(check)) return <StatusBadge kind="idle" text="Not checked" />;
  return check.pendingCount > 0 ? (
    <StatusBadge kind="update" text="Update" />
  ) : (
    <StatusBadge kind="ready" text="Ready" />
  );
}

export function checkedLine(check: AddonUpdateCheck | null, now?: number): string {
  if (!check) return "Scanning…";
  const checked = `checked ${formatRelativeTime(check.checkedAt, now)}`;
  return check.toolkitVersion ? `toolkit v${check.toolkitVersion} · ${checked}` : checked;
}

// The kind of the dot and badge for each status word; "Unknown" shows as an update.
const ROW_KINDS: Record<PackageStatusWord, StatusKind> = {
  Ready: "ready",
  "Update Required": "update",
  Missing: "missing",
  "Optional Missing": "optional",
  Unknown: "update",
};

function AddonRow({ row }: { row: AddonUpdateStatus }) {
  const kind = ROW_KINDS[row.status];
  return (
    <li className="settings-status" data-testid="addon-update-row">
      <StatusDot kind={kind} />
      <div className="settings-status-text">
        <div className="settings-status-title">{row.name}</div>
        <div className="settings-status-sub mono">{`${row.installedVersion ?? "not installed"} → ${row.requiredVersion || "—"}`}</div>
      </div>
      <StatusBadge kind={kind} text={shortStatusLabel(row.status)} />
    </li>
  );
}

type AddonUpdatesCardProps = {
  check: AddonUpdateCheck | null;
  busy: boolean;
  wowPath: string;
  onRefresh: () => void;
  onUpdate: () => void;
};

export function AddonUpdatesCard({ check, busy, wowPath, onRefresh, onUpdate }: AddonUpdatesCardProps) {
  const pending = check?.pendingCount ?? 0;
  const rows = check?.addons ?? [];
  const warnings = check?.warnings ?? [];
  const noFolder = wowPath === "";
  const action = (
    <Button size="sm" onClick={onUpdate} disabled={busy || pending === 0 || noFolder}>
      {busy ? <Spinner /> : <Download />}
      {pending > 0
        ? `Update ${pending} addon${plural(pending)}`
        : knowsAddons(check)
          ? "All addons up to date"
          : "Update addons"}
    </Button>
  );
  return (
    <div className="flex flex-col gap-3 rounded-lg border p-3" data-testid="addon-updates-card">
      <div className="flex items-start gap-3">
        <div className="settings-status-text">
          <div className="text-xs uppercase tracking-wide text-[var(--text-tertiary)]">Quillmarrow addons</div>
          <div className="settings-status-title">{headline(check)}</div>
          <div className="settings-status-sub mono">{checkedLine(check)}</div>
        </div>
        {headBadge(check)}
        <Button size="sm" variant="outline" onClick={onRefresh} disabled={busy}>
          {busy ? <Spinner /> : <RefreshCw />}
          Rescan
        </Button>
      </div>
      {warnings.length > 0 && (
        <Alert>
          <TriangleAlert />
          <AlertDescription>{warnings.join(" · ")}</AlertDescription>
        </Alert>
      )}
      {rows.length === 0 ? (
        <div className="settings-status-sub">
          <Clock className="inline size-3.5" /> Sync server data to populate Quillmarrow-managed addons.
        </div>
      ) : (
        <ul className="flex flex-col gap-2">
          {rows.map((row) => (
            <AddonRow key={row.id} row={row} />
          ))}
        </ul>
      )}
      <div className="flex justify-end">
        {noFolder ? (
          <Tooltip>
            <TooltipTrigger asChild>
              <span tabIndex={0}>{action}</span>
            </TooltipTrigger>
            <TooltipContent>Select your WoW folder first</TooltipContent>
          </Tooltip>
        ) : (
          action
        )}
      </div>
    </div>
  );
}

// The card with its own state, for the Settings view's "Updates" section, on the frame's game folder.
export function AddonUpdatesPanel() {
  const wowPath = useGameFolder();
  const { check, busy, refresh, update } = useAddonUpdates(wowPath, useFrame().setStatusText);
  return (
    <AddonUpdatesCard
      check={check}
      busy={busy}
      wowPath={wowPath}
      onRefresh={() => void refresh()}
      onUpdate={() => void update()}
    />
  );
}
