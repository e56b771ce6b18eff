// Recruit Scout's session: the saved settings and the zones, the snapshot imported from the
// clipboard, a paste or Raid Signups, and the scores of its applicants, fetched in chunks; a
// new import, a reset or leaving the view ends a scoring run after its current call.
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
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import type { ScoutConfig, ZoneSummary } from "@/native/records";
import type { ApplicantSnapshot, Applicant } from "@/shared/applicantSnapshot";
import type { ScoutHandoff } from "@/shared/scoutHandoff";
import {
  applicantRows,
  hideGroupMembers,
  scoreErrors,
  summaryCounts,
  type ScoreEntry,
} from "@/features/scout/scoutHelpers";
import {
  chunksOf,
  NO_PRIMARY_ZONE_ERROR,
  pluralS,
  scoreMembersOf,
  scoreRequestOf,
  scoringTarget,
} from "@/features/scout/scoutScoring";
import { useClipboardWatcher } from "@/features/scout/useClipboardWatcher";
import { NO_ZONE, zonePatch, type ZoneChoice, type ZoneSlot } from "@/features/scout/zoneChoice";

type RecruitScoutDeps = {
  setStatus: (text: string) => void;
  handoff: ScoutHandoff | null;
  onHandoffConsumed: () => void;
  // A hand-off from Raid Signups brings the applicant queue into view.
  showQueue: () => void;
};

const visibleOf = (snapshot: ApplicantSnapshot) => hideGroupMembers(snapshot.applicants, snapshot.groupMembers).visible;

// Lets the page paint between score chunks.
const yieldToPage = () => new Promise<void>((resolve) => window.setTimeout(resolve, 0));

export function useRecruitScout({ setStatus, handoff, onHandoffConsumed, showQueue }: RecruitScoutDeps) {
  const [settings, setSettingsState] = useState<ScoutConfig | null>(null);
  const [zones, setZones] = useState<ZoneSummary[]>([]);
  const [snapshot, setSnapshotState] = useState<ApplicantSnapshot | null>(null);
  const [scores, setScores] = useState<Record<string, ScoreEntry>>({});
  const [loadingKeys, setLoadingKeys] = useState<ReadonlySet<string>>(() => new Set());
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
    showQueue();
    setStatus(`Imported ${count} signup${pluralS(count)} from Raid Signups.`);
    setScoreWhenReady(true);
    onHandoffConsumed();
  }, [handoff, onHandoffConsumed, setSnapshot, setStatus, showQueue]);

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

  const rescore = () => {
    if (snapshot && settings) void runScoring(snapshot, visible, settings);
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

  // An empty field clears the zone at once; other text is saved as the service's zone list resolves
  // it, or with no zone id when it cannot.
  const commitZone = async (slot: ZoneSlot, text: string) => {
    if (text.trim() === "") {
      void saveSettings(zonePatch(slot, NO_ZONE));
      return;
    }
    let zone: ZoneChoice;
    try {
      const resolved = await ipcApi.scoutResolveZone(text);
      zone = { input: text, id: resolved?.id ?? null, segment: resolved?.segment ?? "all" };
    } catch {
      zone = { ...NO_ZONE, input: text };
    }
    void saveSettings(zonePatch(slot, zone));
  };

  const chooseDifficulty = async (difficulty: string) => {
    if (!settings || difficulty === "" || difficulty === settings.parseDifficulty) return;
    const next = await saveSettings({ parseDifficulty: difficulty });
    const current = snapshotRef.current;
    if (current) void runScoring(current, visibleOf(current), next);
  };

  const importPasted = (trimmed: string) => {
    remember(trimmed);
    void importSnapshot(trimmed, false);
  };

  return {
    settings,
    zones,
    snapshot,
    visible,
    hiddenCount,
    rows,
    counts,
    errors,
    scoringError,
    watcher,
    checkNow,
    importPasted,
    rescore,
    reset,
    saveSettings,
    commitZone,
    chooseDifficulty,
  };
}
