import { Cloud, RefreshCw, Sparkles } from "lucide-react";
import type { ReactNode } from "react";
import { formatSyncTime } from "@/shared/statusText";
import { useFrame, useGameFolder, useReadGameFolder, useScanResults } from "@/shared/useFrame";
import { APP_VERSION } from "@/shared/version";
import { Button } from "@/kit/button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/card";
import { PageHeader } from "@/kit/page-header";
import { AccountPanel } from "@/features/auth/AccountPanel";
import { GameFolderBlock } from "@/features/wow-path/GameFolderBlock";
import { useChooseWowPath } from "@/features/wow-path/useChooseWowPath";
import { useWowFolderPicker } from "@/features/wow-path/useWowFolderPicker";
import { UpdatePanel } from "@/features/app-update/UpdateCard";
import { AddonUpdatesPanel } from "@/features/addon-updates/AddonUpdatesCard";

export function SettingsSection({ label, hint, children }: { label: string; hint: string; children: ReactNode }) {
  return (
    <Card size="sm" className="settings-block">
      <CardHeader>
        <CardTitle>{label}</CardTitle>
        <CardDescription className="max-w-[620px]">{hint}</CardDescription>
      </CardHeader>
      <CardContent>{children}</CardContent>
    </Card>
  );
}

export function serverSyncLine(latestCheckedAt: string | null, latestWarnings: string[]): string {
  const tail =
    latestCheckedAt === null
      ? "never synced"
      : latestWarnings.length > 0
        ? `${latestWarnings.length} warnings`
        : `synced ${formatSyncTime(latestCheckedAt)}`;
  return `toolkit v${APP_VERSION} · ${tail}`;
}

type SettingsViewProps = {
  // The Sync button asks for a newer release too.
  onCheckForUpdate: () => Promise<void>;
  onReplaySetup: () => void;
  onReplayTour: () => void;
};

// Settings shows the frame's game folder and what its last scan found.
export function SettingsView({ onCheckForUpdate, onReplaySetup, onReplayTour }: SettingsViewProps) {
  const { setStatusText, runBusy, load } = useFrame();
  const chooseWowPath = useChooseWowPath();
  const wowPath = useGameFolder();
  const folderRead = useReadGameFolder() !== null;
  const scan = useScanResults();
  const browse = useWowFolderPicker();
  const sync = () =>
    void runBusy("Syncing server data…", async () => {
      await load(undefined, false);
      await onCheckForUpdate();
    });
  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader
        eyebrow="Settings"
        title="Setup and sync"
        description="Machine setup, Discord access, server sync, and app updates."
      />
      <div className="flex flex-col gap-4">
        <SettingsSection label="WoW folder" hint="Used to scan addon metadata and write Quillmarrow-managed files.">
          <GameFolderBlock
            wowPath={wowPath}
            folderRead={folderRead}
            onWowPathChange={chooseWowPath}
            onBrowse={browse}
            statusCount={scan.statuses.length}
            setStatus={setStatusText}
          />
        </SettingsSection>
        <SettingsSection
          label="Discord"
          hint="Controls access to Recruit Scout, Boss Tools, and guild-managed configs."
        >
          <AccountPanel />
        </SettingsSection>
        <SettingsSection label="Server sync" hint="Current package rules from the Quillmarrow service.">
          <div className="settings-sync-row">
            <Cloud className="settings-status-icon" />
            <div className="settings-status-text">
              <div className="settings-status-title">{scan.toolkitLoaded ? "Connected" : "Waiting for connection"}</div>
              <div className="settings-status-sub mono" data-testid="server-sync-line">
                {serverSyncLine(scan.latestCheckedAt, scan.latestWarnings)}
              </div>
            </div>
            <div className="settings-status-actions">
              <Button size="sm" variant="outline" onClick={sync}>
                <RefreshCw />
                Sync
              </Button>
            </div>
          </div>
        </SettingsSection>
        <SettingsSection label="Updates" hint="Check the app and bundled Quillmarrow addon.">
          <div className="grid gap-3 md:grid-cols-2">
            <UpdatePanel appVersion={APP_VERSION} />
            <AddonUpdatesPanel />
          </div>
        </SettingsSection>
        <SettingsSection label="Help" hint="Replay setup or the short product tour.">
          <HelpTipsCard onReplayTour={onReplayTour} onReplaySetup={onReplaySetup} />
        </SettingsSection>
      </div>
    </div>
  );
}

function HelpTipsCard({ onReplayTour, onReplaySetup }: { onReplayTour: () => void; onReplaySetup: () => void }) {
  const rows = [
    {
      title: "Welcome tour",
      sub: "Eight steps · ~30 seconds · highlights Raid Check, Packages, Recruit Scout, Configs, Boss Tools, the in-game companion, and Settings.",
      button: "Replay tour",
      // The tour leaves Settings; by this id it finds the button again as it gives focus back.
      id: "replay-tour",
      action: onReplayTour,
    },
    {
      title: "First-run setup",
      sub: "Re-pair your World of Warcraft folder from scratch. Useful when you switch installs or hand the laptop to a teammate.",
      button: "Replay setup",
      id: undefined,
      action: onReplaySetup,
    },
  ];
  return (
    <div className="flex flex-col gap-2">
      {rows.map((row) => (
        <div key={row.title} className="settings-status">
          <Sparkles className="settings-status-icon" />
          <div className="settings-status-text">
            <div className="settings-status-title">{row.title}</div>
            <div className="settings-status-sub">{row.sub}</div>
          </div>
          <div className="settings-status-actions">
            <Button id={row.id} size="sm" variant="outline" onClick={row.action}>
              <RefreshCw />
              {row.button}
            </Button>
          </div>
        </div>
      ))}
    </div>
  );
}
