import { CircleCheck, CircleDashed, FolderOpen, RefreshCw, Sparkles } from "lucide-react";
import { useMemo } from "react";
import { Button } from "@/kit/button";
import { Card } from "@/kit/card";
import { cn } from "@/kit/cn";
import { EmptyState } from "@/kit/empty-state";
import { Progress } from "@/kit/progress";
import { Spinner } from "@/kit/spinner";
import { StatusBadge } from "@/kit/status";
import { APP_VERSION } from "@/shared/version";
import { CleanupSection, SectionHead } from "@/features/readiness/CleanupSection";
import { checkedAtText, nextActions, type ReadinessSummary } from "@/features/readiness/model";
import { NextActionList } from "@/features/readiness/NextActionList";
import { SETUP_HEROES, setupReason } from "@/features/readiness/raidCheckHero";
import { countText } from "@/features/readiness/texts";
import type { ReadinessActions } from "@/features/readiness/useReadinessActions";
import type { CleanupSuggestion } from "@/native/records";
import "@/features/readiness/readiness.css";

// What the last scan found, as the Raid Check shows it.
export type RaidCheckScan = {
  summary: ReadinessSummary;
  // Whether any scan has answered yet.
  scanned: boolean;
  toolkitLoaded: boolean;
  latestCheckedAt: string | null;
  wowPath: string;
  cleanupSuggestions: CleanupSuggestion[];
};

type RaidCheckViewProps = {
  scan: RaidCheckScan;
  actions: ReadinessActions;
  busy: boolean;
  onScan: () => void;
  onOpenSettings: () => void;
};

const VERDICTS = {
  ready: { badge: ["ready", "Current"], title: "Raid setup is current." },
  attention: { badge: ["update", "Action needed"], title: "Raid setup needs attention." },
} as const;

function verdictDetail(summary: ReadinessSummary): string {
  if (summary.state === "ready")
    return `All ${summary.requiredTotal} required addons, assets, and configs match the server toolkit.`;
  return `${summary.requiredReady}/${summary.requiredTotal} required items are ready. Update managed items here, then handle any manual installs.`;
}

export function RaidCheckView({ scan, actions, busy, onScan, onOpenSettings }: RaidCheckViewProps) {
  const { summary, cleanupSuggestions } = scan;
  const { recentlyFixed, handleRowAction } = actions;
  const readyText = `${summary.requiredReady}/${summary.requiredTotal}`;
  const reason = summary.state === "setup" ? setupReason({ ...scan, busy }) : null;
  const setup = reason && SETUP_HEROES[reason];
  const hero = setup ?? {
    ...VERDICTS[summary.state as "ready" | "attention"],
    detail: verdictDetail(summary),
    figure: readyText,
    caption: "Required ready",
  };
  // With no rows, the empty next actions mean all is well only once the folder was checked against server data.
  const checked = reason === null || reason === "nothing-listed";
  const percent = summary.requiredTotal === 0 ? 0 : Math.round((summary.requiredReady / summary.requiredTotal) * 100);
  const meta = scan.scanned
    ? `${readyText} required ready · last scan ${checkedAtText(scan.latestCheckedAt)} · toolkit v${APP_VERSION}`
    : `No scan yet · toolkit v${APP_VERSION}`;
  const nextRows = useMemo(() => nextActions(summary), [summary]);
  const manual = summary.external.length + summary.configActions.length;
  return (
    <div className="flex flex-col gap-6 fade-up">
      <Card
        className="readiness-hero flex-row flex-wrap items-center gap-6 p-6"
        data-tour="hero"
        data-testid="hero"
        data-state={summary.state}
      >
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <div className="flex items-center gap-2">
            <span className="eyebrow">Raid Check</span>
            <StatusBadge kind={hero.badge[0]} text={hero.badge[1]} />
          </div>
          <h1 className="h2" data-testid="hero-title">
            {hero.title}
          </h1>
          <p className="lede" data-testid="hero-detail">
            {hero.detail}
          </p>
          <p className="mono text-xs text-[var(--text-tertiary)]" data-testid="hero-meta">
            {meta}
          </p>
          <div className="mt-2 flex flex-wrap gap-2">
            {setup ? (
              setup.action === "scan" ? (
                // While it checks, the scan button shows the scan at work.
                <ScanButton busy={busy} onScan={onScan} outline={reason === "checking"} />
              ) : (
                <Button size="lg" disabled={busy} onClick={onOpenSettings}>
                  <FolderOpen />
                  Open Settings
                </Button>
              )
            ) : (
              <>
                {summary.state === "attention" && summary.bulkInstallable.length > 0 && (
                  <Button size="lg" disabled={busy} onClick={actions.updateAll}>
                    {busy ? <Spinner /> : <Sparkles />}
                    {busy ? "Updating…" : `Update all (${summary.bulkInstallable.length})`}
                  </Button>
                )}
                <ScanButton busy={busy} onScan={onScan} outline />
              </>
            )}
          </div>
        </div>
        <div className="readiness-figure flex w-40 flex-col gap-2">
          <span className="readiness-figure-value" data-testid="hero-figure">
            {hero.figure}
          </span>
          <Progress value={percent} aria-label="Required ready" />
          <span className="eyebrow">{hero.caption}</span>
        </div>
      </Card>

      <section className="flex flex-col gap-2" aria-label="Next actions">
        <SectionHead
          title="Next actions"
          meta={
            nextRows.length === 0 ? (checked ? "Nothing required" : "Not checked") : countText(nextRows.length, "item")
          }
        />
        {nextRows.length === 0 ? (
          <NoNextActions checked={checked} />
        ) : (
          <Card className="gap-0 p-0">
            <NextActionList rows={nextRows} busy={busy} recentlyFixed={recentlyFixed} onRowAction={handleRowAction} />
          </Card>
        )}
      </section>

      <CleanupSection
        cleanupSuggestions={cleanupSuggestions}
        onKeep={actions.keepSuggestion}
        onRemove={actions.removeSuggestion}
        busy={busy}
      />

      <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid="figures">
        <Figure label="Required ready" value={readyText} />
        <Figure
          label="Auto-fixable"
          value={String(summary.bulkInstallable.length)}
          tone={summary.bulkInstallable.length > 0 ? "accent" : undefined}
        />
        <Figure label="Manual" value={String(manual)} />
        <Figure label="Optional" value={String(summary.optional.length)} tone="muted" />
      </div>
    </div>
  );
}

// No next actions: all clear once the folder was checked against server data, else nothing checked yet.
function NoNextActions({ checked }: { checked: boolean }) {
  return checked ? (
    <EmptyState
      icon={<CircleCheck />}
      title="Everything required is installed and current."
      description="You're clear for raid."
    />
  ) : (
    <EmptyState
      icon={<CircleDashed />}
      title="Nothing checked yet."
      description="Next actions show once your WoW folder has been checked against the server's package rules."
    />
  );
}

function ScanButton({ busy, onScan, outline = false }: { busy: boolean; onScan: () => void; outline?: boolean }) {
  return (
    <Button size="lg" variant={outline ? "outline" : "default"} disabled={busy} onClick={onScan}>
      {busy && outline ? <Spinner /> : <RefreshCw />}
      {busy && outline ? "Scanning…" : "Scan now"}
    </Button>
  );
}

function Figure({ label, value, tone }: { label: string; value: string; tone?: "accent" | "muted" }) {
  return (
    <Card
      className={cn("readiness-stat flex flex-col gap-1 p-4", tone && `readiness-stat-${tone}`)}
      data-figure={label}
    >
      <span className="eyebrow">{label}</span>
      <span className="readiness-stat-value">{value}</span>
    </Card>
  );
}
