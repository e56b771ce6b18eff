import { ClipboardPaste, RefreshCw, RotateCcw, Settings2, Users } from "lucide-react";
import {
  startTransition,
  useCallback,
  useDeferredValue,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
} from "react";
import { Badge } from "@/kit/badge";
import { Button } from "@/kit/button";
import { Card, CardContent } from "@/kit/card";
import { EmptyState } from "@/kit/empty-state";
import { PageHeader } from "@/kit/page-header";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/kit/tabs";
import { ToggleGroup, ToggleGroupItem } from "@/kit/toggle-group";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import { ApplicantQueue } from "@/features/scout/ApplicantQueue";
import type { ScoutHandoff } from "@/features/scout/handoff";
import { ImportSnapshotDialog } from "@/features/scout/ImportSnapshotDialog";
import { applicantRows, hideGroupMembers, scoreErrors, summaryCounts } from "@/features/scout/scoutHelpers";
import {
  chunksOf,
  difficultyLabel,
  NO_PRIMARY_ZONE_ERROR,
  PARSE_DIFFICULTIES,
  pluralS,
  scoreMembersOf,
  scoreRequestOf,
  scoringTarget,
  zoneSummaryText,
} from "@/features/scout/scoutScoring";
import { GroupRoster, ScoreErrorList } from "@/features/scout/ScoutSideLists";
import { ScoutSettingsPanel } from "@/features/scout/ScoutSettingsPanel";
import type { ScoreEntry } from "@/features/scout/scoutHelpers";
import type { Applicant, ApplicantSnapshot } from "@/shared/applicantSnapshot";
import type { ScoutConfig, ZoneSummary } from "@/native/records";
import { useClipboardWatcher } from "@/features/scout/useClipboardWatcher";
import { WatcherPill } from "@/features/scout/WatcherPill";

type RecruitScoutViewProps = {
  setStatus: (text: string) => void;
  handoff: ScoutHandoff | null;
  onHandoffConsumed: () => void;
};

type Tab = "queue" | "roster" | "errors";

const visibleOf = (snapshot: ApplicantSnapshot) => hideGroupMembers(snapshot.applicants, snapshot.groupMembers).visible;

// Lets the page paint between score chunks.
const yieldToPage = () => new Promise<void>((resolve) => window.setTimeout(resolve, 0));

export function RecruitScoutView({ setStatus, handoff, onHandoffConsumed }: RecruitScoutViewProps) {
  const [settings, setSettingsState] = useState<ScoutConfig | null>(null);
  const [zones, setZones] = useState<ZoneSummary[]>([]);
  const [snapshot, setSnapshotState] = useState<ApplicantSnapshot | null>(null);
  const [scores, setScores] = useState<Record<string, ScoreEntry>>({});
  const [loadingKeys, setLoadingKeys] = useState<ReadonlySet<string>>(() => new Set());
  const [tab, setTab] = useState<Tab>("queue");
  const [importOpen, setImportOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [scoringError, setScoringError] = useState<string | null>(null);
  const [scoreWhenReady, setScoreWhenReady] = useState(false);
  const generation = useRef(0);
  const settingsRef = useRef<ScoutConfig | null>(null);
  const lastHandoffKey = useRef<string | null>(null);
  // The snapshot as of now, for work that resumes after a wait (a settings save).
  const snapshotRef = useRef<ApplicantSnapshot | null>(null);

  const setSettings = (next: ScoutConfig) => {
    settingsRef.current = next;
    setSettingsState(next);
  };
  const setSnapshot = useCallback((next: ApplicantSnapshot | null) => {
    snapshotRef.current = next;
    setSnapshotState(next);
  }, []);

  useEffect(() => {
    ipcApi
      .scoutLoadConfig()
      .then((loaded) => {
        settingsRef.current = loaded;
        setSettingsState(loaded);
      })
      .catch(() => {});
    ipcApi
      .scoutZones()
      .then(setZones)
      .catch(() => {});
    // Leaving the view ends a running scoring run after its current call.
    return () => {
      generation.current += 1;
    };
  }, []);

  const importRef = useRef<(trimmed: string) => void>(() => {});
  const watchClipboard = useCallback((trimmed: string) => importRef.current(trimmed), []);
  const { watcher, setWatcher, checkNow, remember } = useClipboardWatcher(watchClipboard);

  const runScoring = useCallback(
    async (current: ApplicantSnapshot, visible: Applicant[], config: ScoutConfig) => {
      const run = ++generation.current;
      const primaryZoneId = config.primaryZoneId;
      if (primaryZoneId === null) {
        setLoadingKeys(new Set());
        setScoringError(NO_PRIMARY_ZONE_ERROR);
        return;
      }
      const members = scoreMembersOf(visible);
      if (members.length === 0) return;
      const target = scoringTarget(config);
      startTransition(() => setLoadingKeys(new Set(members.map((member) => member.key))));
      let scored = 0;
      try {
        const chunks = chunksOf(members);
        for (const [index, chunk] of chunks.entries()) {
          if (index > 0) await yieldToPage();
          if (generation.current !== run) return;
          const answer = await ipcApi.scoutScore(scoreRequestOf(current.region, config, primaryZoneId, chunk));
          if (generation.current !== run) return;
          const done = new Set(chunk.map((member) => member.key));
          startTransition(() => {
            setScores((before) => ({ ...before, ...answer.scores }));
            setLoadingKeys((before) => new Set([...before].filter((key) => !done.has(key))));
          });
          scored += Object.keys(answer.scores).length;
          setStatus(`Scored ${scored}/${members.length} characters against ${target}.`);
        }
        setScoringError(null);
        setStatus(`Scored ${scored} characters against ${target}.`);
      } catch (failure) {
        if (generation.current !== run) return;
        setScoringError(errorText(failure));
        setStatus("Scoring failed — see Errors tab.");
      } finally {
        if (generation.current === run) startTransition(() => setLoadingKeys(new Set()));
      }
    },
    [setStatus],
  );

  const importSnapshot = useCallback(
    async (trimmed: string, automatic: boolean) => {
      if (automatic) setWatcher({ kind: "importing" });
      else setStatus("Decoding applicant snapshot…");
      let decoded: ApplicantSnapshot;
      try {
        decoded = await ipcApi.scoutDecodeSnapshot(trimmed);
      } catch (failure) {
        const message = errorText(failure);
        if (automatic) setWatcher({ kind: "error", message });
        else setStatus(`Snapshot import failed: ${message}`);
        return;
      }
      const visible = visibleOf(decoded);
      setScoreWhenReady(false);
      setSnapshot(decoded);
      generation.current += 1;
      setScores({});
      setScoringError(null);
      setStatus(`Imported ${visible.length} applicant${pluralS(visible.length)} from session ${decoded.sessionId}.`);
      setWatcher({ kind: "imported", count: visible.length, sessionId: decoded.sessionId });
      if (settingsRef.current) void runScoring(decoded, visible, settingsRef.current);
    },
    [runScoring, setSnapshot, setStatus, setWatcher],
  );
  useLayoutEffect(() => {
    importRef.current = (trimmed) => void importSnapshot(trimmed, true);
  }, [importSnapshot]);

  // The Raid Signups hand-off: imported once per key, scored as soon as the settings are in.
  useEffect(() => {
    if (!handoff || handoff.key === lastHandoffKey.current) return;
    lastHandoffKey.current = handoff.key;
    generation.current += 1;
    const count = visibleOf(handoff.snapshot).length;
    setSnapshot(handoff.snapshot);
    setScores({});
    setScoringError(null);
    setTab("queue");
    setStatus(`Imported ${count} signup${pluralS(count)} from Raid Signups.`);
    setScoreWhenReady(true);
    onHandoffConsumed();
  }, [handoff, onHandoffConsumed, setSnapshot, setStatus]);

  useEffect(() => {
    if (!scoreWhenReady || !settings || !snapshot) return;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the flag waits for the settings load and is spent as the scoring starts
    setScoreWhenReady(false);
    const visible = visibleOf(snapshot);
    if (visible.length > 0) void runScoring(snapshot, visible, settings);
  }, [scoreWhenReady, settings, snapshot, runScoring]);

  const deferredScores = useDeferredValue(scores);
  const { visible, hiddenCount } = useMemo(
    () => (snapshot ? hideGroupMembers(snapshot.applicants, snapshot.groupMembers) : { visible: [], hiddenCount: 0 }),
    [snapshot],
  );
  const rows = useMemo(
    () => applicantRows(visible, deferredScores, loadingKeys),
    [visible, deferredScores, loadingKeys],
  );
  const counts = summaryCounts(rows);
  const errors = useMemo(() => scoreErrors(deferredScores), [deferredScores]);

  if (!settings) {
    return (
      <div className="flex flex-col gap-2 fade-up" data-tour="scout-header">
        <div className="eyebrow">Recruit Scout</div>
        <p className="lede">Loading configuration…</p>
      </div>
    );
  }

  const rescore = () => {
    if (snapshot) void runScoring(snapshot, visible, settings);
  };

  const reset = () => {
    generation.current += 1;
    setSnapshot(null);
    setScores({});
    setLoadingKeys(new Set());
    setScoringError(null);
    setStatus("Session reset.");
  };

  const saveSettings = async (patch: Partial<ScoutConfig>) => {
    const next = { ...settingsRef.current!, ...patch };
    setSettings(next);
    try {
      await ipcApi.scoutSaveConfig(next);
    } catch (failure) {
      setStatus(`Failed to save scout config: ${errorText(failure)}`);
    }
    return next;
  };

  const chooseDifficulty = async (difficulty: string) => {
    if (difficulty === "" || difficulty === settings.parseDifficulty) return;
    const next = await saveSettings({ parseDifficulty: difficulty });
    const current = snapshotRef.current;
    if (current) void runScoring(current, visibleOf(current), next);
  };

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
            <WatcherPill state={watcher} onCheck={() => void checkNow()} />
            <Button variant="ghost" title="Paste a snapshot manually" onClick={openImport}>
              <ClipboardPaste />
              Paste manually
            </Button>
            {snapshot && (
              <>
                <Button variant="outline" title="Re-score the current snapshot" onClick={rescore}>
                  <RefreshCw />
                  Re-score
                </Button>
                <Button variant="outline" title="Reset session" onClick={reset}>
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
          onValueChange={(value) => void chooseDifficulty(value)}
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
          onChange={(next) => void saveSettings(next)}
          onRescore={rescore}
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

      <ImportSnapshotDialog
        open={importOpen}
        onOpenChange={setImportOpen}
        onImport={(trimmed) => {
          remember(trimmed);
          void importSnapshot(trimmed, false);
        }}
      />
    </div>
  );
}
