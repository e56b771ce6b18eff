// The app's own update as the Settings card runs it: the check made when the card is shown, the
// download and its progress events, the staged installer, its install or discard, and the phase
// and error the card shows.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorText, listen } from "@/native/bridge";
import { UPDATE_PROGRESS_CHANNEL } from "@/native/eventChannels";
import { ipcApi } from "@/native/ipcApi";
import type { AppUpdateProgress, AppUpdateStatus, StagedAppUpdate } from "@/native/records";
import { checkedStatusText, phaseAfterProgress, type CardPhase } from "@/features/app-update/cardModel";

export type AppUpdate = ReturnType<typeof useAppUpdate>;

export function useAppUpdate(setStatus: (text: string) => void) {
  const [status, setUpdateStatus] = useState<AppUpdateStatus | null>(null);
  const [phase, setPhase] = useState<CardPhase>("idle");
  const [progress, setProgress] = useState<AppUpdateProgress | null>(null);
  const [staged, setStaged] = useState<StagedAppUpdate | null>(null);
  const [error, setError] = useState<string | null>(null);

  const check = useCallback(async () => {
    setPhase("checking");
    setError(null);
    try {
      const result = await ipcApi.checkAppUpdate();
      setUpdateStatus(result);
      setPhase(result.updateAvailable ? "ready-to-download" : "idle");
      setStatus(checkedStatusText(result));
    } catch (failure) {
      setError(errorText(failure));
      setPhase("error");
    }
  }, [setStatus]);

  // Subscribed while the card is shown; events that arrive while it is away are lost.
  useEffect(() => {
    let unlisten: (() => void) | null = null;
    let gone = false;
    void listen(UPDATE_PROGRESS_CHANNEL, ({ payload }) => {
      setProgress(payload);
      setPhase((current) => phaseAfterProgress(current, payload.phase));
    }).then((stop) => {
      if (gone) stop();
      else unlisten = stop;
    });
    return () => {
      gone = true;
      unlisten?.();
    };
  }, []);

  const checkedOnce = useRef(false);
  useEffect(() => {
    if (checkedOnce.current) return;
    checkedOnce.current = true;
    void check();
  }, [check]);

  const download = async () => {
    setPhase("downloading");
    setProgress(null);
    setError(null);
    try {
      const result = await ipcApi.downloadAppUpdate();
      setStaged(result);
      setPhase("staged");
      setStatus(`Quillmarrow ${result.version} ready to install.`);
    } catch (failure) {
      setError(errorText(failure));
      setPhase("error");
    }
  };

  const install = async (record: StagedAppUpdate) => {
    setPhase("installing");
    setError(null);
    try {
      await ipcApi.installAppUpdate(record, "silent");
      // The app ends shortly; the buttons stay disabled until then.
      setStatus(`Installing Quillmarrow ${record.version}…`);
    } catch (failure) {
      setError(errorText(failure));
      setPhase("error");
    }
  };

  const discard = async () => {
    try {
      await ipcApi.cancelAppUpdate(staged?.version ?? status?.latest?.version);
    } catch {
      // Nothing to tell: the staged copy is gone or will be replaced by the next download.
    }
    setStaged(null);
    setProgress(null);
    setPhase(status?.updateAvailable ? "ready-to-download" : "idle");
  };

  return {
    status,
    phase,
    progress,
    staged,
    error,
    check: () => void check(),
    download: () => void download(),
    install: (record: StagedAppUpdate) => void install(record),
    discard: () => void discard(),
  };
}
