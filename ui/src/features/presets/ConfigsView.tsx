import { CheckCircle2, Inbox, X } from "lucide-react";
import { useState, type ReactNode } from "react";
import { Alert, AlertDescription } from "@/kit/alert";
import { Button } from "@/kit/button";
import { EmptyState } from "@/kit/empty-state";
import { PageHeader } from "@/kit/page-header";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/kit/tabs";
import { useFrame, useGameFolder } from "@/shared/useFrame";
import { AppliedPresets } from "@/features/presets/AppliedPresets";
import { PendingPresets } from "@/features/presets/PendingPresets";
import { ConfirmDialog } from "@/features/presets/PresetDialogs";
import { PresetBackups } from "@/features/presets/PresetBackups";
import { RollbackHelp } from "@/features/presets/RollbackHelp";
import { timeAgo } from "@/shared/relativeTime";
import { usePresets } from "@/features/presets/usePresets";

type TabId = "pending" | "applied" | "backups";

const TITLE = "Guild-curated SavedVariables";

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

export function ConfigsView() {
  const [tab, setTab] = useState<TabId>("pending");
  const retailPath = useGameFolder();
  const { setStatusText, setPresets } = useFrame();
  // Every new overview goes to the frame's scan too, for the Raid Check's configuration rows.
  const presets = usePresets({ retailPath, setStatus: setStatusText, onOverview: setPresets });
  const { overview, error, processingId } = presets;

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
            onClick={presets.dismissError}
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
              selectedId={presets.selectedId}
              processingId={processingId}
              onSelect={presets.select}
              onAccept={presets.askAccept}
              onDecline={presets.decline}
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
            <AppliedPresets
              items={accepted}
              backups={backups}
              processingId={processingId}
              onRestore={presets.askRestore}
            />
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
            <PresetBackups backups={backups} processingId={processingId} onRestore={presets.askRestore} />
          )}
        </TabsContent>
      </Tabs>
      <ConfirmDialog
        intent={presets.intent}
        busy={processingId !== null}
        audioCuesEnabled={presets.audioCuesEnabled}
        onAudioCuesChange={presets.setAudioCuesEnabled}
        onCancel={presets.cancel}
        onConfirm={presets.confirm}
      />
    </div>
  );
}
