// The Configs view's presets: the overview, the selected pending preset, the confirmation asked
// for, the audio-cue switch, and the calls that accept, skip and restore.
import { useCallback, useEffect, useState } from "react";
import { useLatest } from "@/kit/use-latest";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import type { PresetItem, PresetsOverview } from "@/native/records";
import { isolate } from "@/kit/isolate";

// What the confirmation dialog asks about, if anything.
export type ConfirmIntent = { kind: "accept"; item: PresetItem } | { kind: "restore"; backupId: string } | null;

type PresetsDeps = {
  // The game folder the frame knows; empty when none is set.
  retailPath: string;
  setStatus: (text: string) => void;
  // Every new overview, for the Raid Check's configuration rows.
  onOverview: (overview: PresetsOverview) => void;
};

const NO_FOLDER = "Set your WoW folder in Settings before accepting configs.";

const withNotice = (text: string, overview: PresetsOverview) => (overview.notice ? `${text} ${overview.notice}` : text);

export function usePresets({ retailPath, setStatus, onOverview }: PresetsDeps) {
  const [overview, setOverview] = useState<PresetsOverview | null>(null);
  const [processingId, setProcessingId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [intent, setIntent] = useState<ConfirmIntent>(null);
  const [audioCuesEnabled, setAudioCuesEnabled] = useState(true);

  // A caller's callback may be a new function on every render; loading must not follow it.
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

  const askRestore = (backupId: string) => setIntent({ kind: "restore", backupId });

  const accept = async (item: PresetItem) => {
    if (!retailPath) {
      setError(NO_FOLDER);
      return;
    }
    setProcessingId(item.id);
    try {
      const next = await ipcApi.acceptPreset(item.id, retailPath, audioCuesEnabled);
      show(next);
      setStatus(withNotice(`Accepted ${isolate(item.id)}. Backup saved · SavedVariables staged for next login.`, next));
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
      setStatus(withNotice(`Declined ${isolate(item.id)}.`, next));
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

  return {
    overview,
    processingId,
    error,
    dismissError: () => setError(null),
    selectedId,
    select: setSelectedId,
    intent,
    askAccept,
    askRestore,
    cancel: () => setIntent(null),
    confirm,
    decline: (item: PresetItem) => void decline(item),
    audioCuesEnabled,
    setAudioCuesEnabled,
  };
}
