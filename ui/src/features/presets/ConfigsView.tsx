import { CheckCircle2, Inbox, X } from "lucide-react";
import { useCallback, useEffect, useState, type ReactNode } from "react";
import { Alert, AlertDescription } from "@/kit/alert";
import { Button } from "@/kit/button";
import { EmptyState } from "@/kit/empty-state";
import { PageHeader } from "@/kit/page-header";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/kit/tabs";
import { useLatest } from "@/kit/use-latest";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import type { PresetItem, PresetsOverview } from "@/native/records";
import { AppliedPresets } from "@/features/presets/AppliedPresets";
import { PendingPresets } from "@/features/presets/PendingPresets";
import { ConfirmDialog, type ConfirmIntent } from "@/features/presets/PresetDialogs";
import { PresetBackups } from "@/features/presets/PresetBackups";
import { RollbackHelp } from "@/features/presets/RollbackHelp";
import { timeAgo } from "@/features/presets/relativeTime";

type ConfigsViewProps = {
  // The game folder the frame knows; empty when none is set.
  retailPath: string;
  setStatus: (text: string) => void;
  // Every new overview, for the Raid Check's configuration rows.
  onOverview: (overview: PresetsOverview) => void;
};

type TabId = "pending" | "applied" | "backups";

const TITLE = "Guild-curated SavedVariables";
const NO_FOLDER = "Set your WoW folder in Settings before accepting configs.";

function EmptyTab({ icon, title, description }: { icon: ReactNode; title: string; description: string }) {
  return (
    <EmptyState
      icon={icon}
      title={title}
      description={
        <>
          {description}
          <br />
          Backup-first staging. File-level restore stays available from Backups.
        </>
      }
    />
  );
}

const withNotice = (text: string, overview: PresetsOverview) => (overview.notice ? `${text} ${overview.notice}` : text);

export function ConfigsView({ retailPath, setStatus, onOverview }: ConfigsViewProps) {
  const [overview, setOverview] = useState<PresetsOverview | null>(null);
  const [processingId, setProcessingId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [tab, setTab] = useState<TabId>("pending");
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [intent, setIntent] = useState<ConfirmIntent>(null);
  const [audioCuesEnabled, setAudioCuesEnabled] = useState(true);

  // The frame's callback may be a new function on every render; loading must not follow it.
  const onOverviewRef = useLatest(onOverview);

  const show = useCallback(
    (next: PresetsOverview) => {
      setOverview(next);
      onOverviewRef.current(next);
    },
    [onOverviewRef],
  );

  const load = useCallback(async () => {
    setError(null);
    try {
      const next = await ipcApi.listPresets();
      show(next);
      if (next.pending.length > 0) {
        setSelectedId((current) => (next.pending.some((item) => item.id === current) ? current : next.pending[0].id));
      }
    } catch (failure) {
      setError(errorText(failure));
    }
  }, [show]);

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- on mount the error is clear already; the rest follows the answer
    void load();
  }, [load]);

  const askAccept = (item: PresetItem) => {
    if (!retailPath) {
      setError(NO_FOLDER);
      return;
    }
    setIntent({ kind: "accept", item });
  };

  const accept = async (item: PresetItem) => {
    if (!retailPath) {
      setError(NO_FOLDER);
      return;
    }
    setProcessingId(item.id);
    try {
      const next = await ipcApi.acceptPreset(item.id, retailPath, audioCuesEnabled);
      show(next);
      setStatus(withNotice(`Accepted ${item.id}. Backup saved · SavedVariables staged for next login.`, next));
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setProcessingId(null);
    }
  };

  const decline = async (item: PresetItem) => {
    setProcessingId(item.id);
    try {
      const next = await ipcApi.declinePreset(item.id);
      show(next);
      setStatus(withNotice(`Declined ${item.id}.`, next));
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setProcessingId(null);
    }
  };

  const restore = async (backupId: string) => {
    setProcessingId(backupId);
    try {
      const count = await ipcApi.restorePresetBackup(backupId);
      setStatus(`Restored ${count} file${count === 1 ? "" : "s"} from ${backupId}.`);
      await load();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setProcessingId(null);
    }
  };

  const confirm = () => {
    const confirmed = intent;
    setIntent(null);
    if (confirmed?.kind === "accept") void accept(confirmed.item);
    if (confirmed?.kind === "restore") void restore(confirmed.backupId);
  };

  if (!overview) {
    return (
      <div className="flex flex-col gap-6 fade-up">
        <PageHeader
          eyebrow="Configs"
          title={TITLE}
          description={error ?? "Loading configs…"}
          tourTarget="configs-header"
        />
      </div>
    );
  }

  const { pending, accepted, backups } = overview;
  const lastBackup = backups[backups.length - 1];
  const askRestore = (backupId: string) => setIntent({ kind: "restore", backupId });

  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader
        eyebrow="Configs"
        tourTarget="configs-header"
        title={TITLE}
        description="TimelineReminders presets from your guild library. Nothing is applied without your explicit OK — your old settings get backed up first."
        actions={
          <div className="flex flex-col items-end gap-0.5 text-xs text-muted-foreground">
            <span>Last backup · {lastBackup ? timeAgo(lastBackup.createdAt) : "—"}</span>
            <span>
              {accepted.length} applied · {backups.length} {backups.length === 1 ? "backup" : "backups"} kept
            </span>
          </div>
        }
      />
      {error && (
        <Alert variant="destructive" className="pr-10">
          <AlertDescription>{error}</AlertDescription>
          <Button
            variant="ghost"
            size="icon-xs"
            className="absolute top-2.5 right-2.5"
            aria-label="Dismiss error"
            onClick={() => setError(null)}
          >
            <X />
          </Button>
        </Alert>
      )}
      <Tabs value={tab} onValueChange={(next) => setTab(next as TabId)}>
        <TabsList>
          <TabsTrigger value="pending">Pending {pending.length}</TabsTrigger>
          <TabsTrigger value="applied">Applied {accepted.length}</TabsTrigger>
          <TabsTrigger value="backups">Backups {backups.length}</TabsTrigger>
        </TabsList>
        <TabsContent value="pending" className="flex flex-col gap-4">
          {pending.length === 0 ? (
            <EmptyTab
              icon={<CheckCircle2 />}
              title="Nothing pending"
              description="Your applied configs match the latest from the guild library."
            />
          ) : (
            <PendingPresets
              items={pending}
              selectedId={selectedId}
              processingId={processingId}
              onSelect={setSelectedId}
              onAccept={askAccept}
              onDecline={(item) => void decline(item)}
            />
          )}
          {backups.length > 0 && <RollbackHelp />}
        </TabsContent>
        <TabsContent value="applied" className="flex flex-col gap-4">
          {accepted.length === 0 ? (
            <EmptyTab
              icon={<Inbox />}
              title="No configs applied yet"
              description="Pending presets from the guild library will show up here once you accept them."
            />
          ) : (
            <AppliedPresets items={accepted} backups={backups} processingId={processingId} onRestore={askRestore} />
          )}
          {backups.length > 0 && <RollbackHelp />}
        </TabsContent>
        <TabsContent value="backups" className="flex flex-col gap-4">
          {backups.length === 0 ? (
            <EmptyTab
              icon={<Inbox />}
              title="No backups yet"
              description="A snapshot of your existing SavedVariables is taken before each staged config."
            />
          ) : (
            <PresetBackups backups={backups} processingId={processingId} onRestore={askRestore} />
          )}
        </TabsContent>
      </Tabs>
      <ConfirmDialog
        intent={intent}
        busy={processingId !== null}
        audioCuesEnabled={audioCuesEnabled}
        onAudioCuesChange={setAudioCuesEnabled}
        onCancel={() => setIntent(null)}
        onConfirm={confirm}
      />
    </div>
  );
}
