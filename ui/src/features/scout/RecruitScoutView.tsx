import { ClipboardPaste, RefreshCw, RotateCcw, Settings2, Users } from "lucide-react";
import { useCallback, useState } from "react";
import { Badge } from "@/kit/badge";
import { Button } from "@/kit/button";
import { Card, CardContent } from "@/kit/card";
import { EmptyState } from "@/kit/empty-state";
import { PageHeader } from "@/kit/page-header";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/kit/tabs";
import { useFrame } from "@/shared/useFrame";
import { useScoutHandoff } from "@/shared/useScoutHandoff";
import { ToggleGroup, ToggleGroupItem } from "@/kit/toggle-group";
import { ApplicantQueue } from "@/features/scout/ApplicantQueue";
import { ImportSnapshotDialog } from "@/features/scout/ImportSnapshotDialog";
import { difficultyLabel, PARSE_DIFFICULTIES, zoneSummaryText } from "@/features/scout/scoutScoring";
import { GroupRoster, ScoreErrorList } from "@/features/scout/ScoutSideLists";
import { ScoutSettingsPanel } from "@/features/scout/ScoutSettingsPanel";
import { useRecruitScout } from "@/features/scout/useRecruitScout";
import { WatcherPill } from "@/features/scout/WatcherPill";

type Tab = "queue" | "roster" | "errors";

export function RecruitScoutView() {
  const { setStatusText: setStatus } = useFrame();
  const { scoutHandoff: handoff, consumeScoutHandoff: onHandoffConsumed } = useScoutHandoff();
  const [tab, setTab] = useState<Tab>("queue");
  const [importOpen, setImportOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const showQueue = useCallback(() => setTab("queue"), []);
  const scout = useRecruitScout({ setStatus, handoff, onHandoffConsumed, showQueue });
  const { settings, snapshot, visible, hiddenCount, rows, counts, errors, scoringError, watcher, zones } = scout;

  if (!settings) {
    return (
      <div className="flex flex-col gap-2 fade-up" data-tour="scout-header">
        <h1 className="eyebrow">Recruit Scout</h1>
        <p className="lede">Loading configuration…</p>
      </div>
    );
  }

  const openImport = () => setImportOpen(true);

  return (
    <div className="flex flex-col gap-5 fade-up">
      <PageHeader
        eyebrow="Recruit Scout"
        title="Applicant parses"
        tourTarget="scout-header"
        description={
          <span className="flex flex-wrap items-center gap-2">
            <Badge
              variant={snapshot ? "default" : "outline"}
              title={snapshot ? snapshot.sessionId : "Idle"}
              data-testid="session-pill"
            >
              {snapshot ? `Live · ${snapshot.sessionId}` : "Idle"}
            </Badge>
            {snapshot && snapshot.keystoneLevel !== null && (
              <Badge variant="secondary">{`Snapshot keystone +${snapshot.keystoneLevel}`}</Badge>
            )}
          </span>
        }
        actions={
          <>
            <WatcherPill state={watcher} onCheck={() => void scout.checkNow()} />
            <Button variant="ghost" title="Paste a snapshot manually" onClick={openImport}>
              <ClipboardPaste />
              Paste manually
            </Button>
            {snapshot && (
              <>
                <Button variant="outline" title="Re-score the current snapshot" onClick={scout.rescore}>
                  <RefreshCw />
                  Re-score
                </Button>
                <Button variant="outline" title="Reset session" onClick={scout.reset}>
                  <RotateCcw />
                  Reset
                </Button>
              </>
            )}
            <Button
              variant={settingsOpen ? "secondary" : "ghost"}
              aria-label="Scout settings"
              title="Scout settings"
              aria-pressed={settingsOpen}
              onClick={() => setSettingsOpen((open) => !open)}
            >
              <Settings2 />
            </Button>
          </>
        }
      />

      <div className="flex flex-wrap items-center gap-2" data-testid="scout-toolbar">
        <Badge variant="secondary">{`Take ${counts.take}`}</Badge>
        <Badge variant="secondary">{`Review ${counts.review}`}</Badge>
        <Badge variant="secondary">{`Pass ${counts.pass}`}</Badge>
        <Badge variant="outline">{`${counts.total} tracked`}</Badge>
        <ToggleGroup
          type="single"
          variant="outline"
          size="sm"
          aria-label="Parse difficulty"
          className="ml-auto"
          value={settings.parseDifficulty}
          onValueChange={(value) => void scout.chooseDifficulty(value)}
        >
          {PARSE_DIFFICULTIES.map((difficulty) => (
            <ToggleGroupItem key={difficulty} value={difficulty} title={`${difficultyLabel(difficulty)} parses`}>
              {difficultyLabel(difficulty)}
            </ToggleGroupItem>
          ))}
        </ToggleGroup>
      </div>

      {scoringError !== null && (
        <Card size="sm" role="alert" className="border-destructive bg-destructive/10 text-destructive">
          <CardContent>{`Scoring unavailable. ${scoringError}`}</CardContent>
        </Card>
      )}

      {settingsOpen && (
        <ScoutSettingsPanel
          settings={settings}
          zones={zones}
          onChange={(next) => void scout.saveSettings(next)}
          onZoneCommit={(slot, text) => void scout.commitZone(slot, text)}
          onRescore={scout.rescore}
        />
      )}

      <Tabs value={tab} onValueChange={(value) => setTab(value as Tab)}>
        <div className="flex flex-wrap items-center gap-3">
          <TabsList>
            <TabsTrigger value="queue">{`Applicants ${visible.length}`}</TabsTrigger>
            <TabsTrigger value="roster">{`Roster ${snapshot?.groupMembers.length ?? 0}`}</TabsTrigger>
            <TabsTrigger value="errors">{`Errors ${errors.length}`}</TabsTrigger>
          </TabsList>
          {hiddenCount > 0 && (
            <span
              className="text-xs text-[var(--text-secondary)]"
              title="Applicants already in your group/raid are hidden from the queue."
            >
              {`${hiddenCount} hidden in roster`}
            </span>
          )}
          <span className="ml-auto mono text-xs text-[var(--text-secondary)]" data-testid="zone-summary">
            {zoneSummaryText(settings, zones)}
          </span>
        </div>
        <TabsContent value="queue">
          {rows.length === 0 ? (
            <EmptyState
              icon={<Users />}
              title="Watching the clipboard"
              description={
                <>
                  In game, click <span className="mono">Recruit Scout</span> under Premade Groups or run{" "}
                  <span className="mono">/qmw scout</span> and copy the <span className="mono">ZAZUV1:</span> string.
                  Quillmarrow will detect and import it automatically.
                </>
              }
              action={
                <Button variant="outline" onClick={openImport}>
                  Paste manually instead
                </Button>
              }
            />
          ) : (
            <ApplicantQueue rows={rows} />
          )}
        </TabsContent>
        <TabsContent value="roster">
          <GroupRoster members={snapshot?.groupMembers ?? []} />
        </TabsContent>
        <TabsContent value="errors">
          <ScoreErrorList errors={errors} />
        </TabsContent>
      </Tabs>

      <ImportSnapshotDialog open={importOpen} onOpenChange={setImportOpen} onImport={scout.importPasted} />
    </div>
  );
}
