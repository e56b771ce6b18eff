import { useCallback, useEffect, useRef, useState } from "react";
import { Check, Download, RefreshCw, RotateCcw, Trash2 } from "lucide-react";
import { Alert, AlertDescription } from "@/kit/alert";
import { Badge } from "@/kit/badge";
import { Button } from "@/kit/button";
import { ExternalLink } from "@/kit/external-link";
import { Progress } from "@/kit/progress";
import { Spinner } from "@/kit/spinner";
import { StatusBadge } from "@/kit/status";
import { Tooltip, TooltipContent, TooltipTrigger } from "@/kit/tooltip";
import { errorText, listen } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import {
  cardHead,
  checkedStatusText,
  isBusy,
  isOffered,
  isUnsupported,
  phaseAfterProgress,
  progressLine,
  progressPercent,
  type CardPhase,
} from "@/features/app-update/cardModel";
import { UPDATE_PROGRESS_CHANNEL } from "@/native/eventChannels";
import type { AppUpdateProgress, AppUpdateStatus, StagedAppUpdate } from "@/native/records";

type UpdateCardProps = { appVersion: string; setStatus: (text: string) => void };

// The app's own update in the Settings view: check, download with progress, install or discard.
export function UpdateCard({ appVersion, setStatus }: UpdateCardProps) {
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
    void listen(UPDATE_PROGRESS_CHANNEL, (event) => {
      const payload = event.payload as AppUpdateProgress;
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

  const busy = isBusy(phase);
  const offered = isOffered(status);
  const latest = status?.latest;
  const head = cardHead(status, appVersion);
  const percent = progressPercent(progress);
  const showProgress = phase === "downloading" || phase === "verifying";

  return (
    <div className="settings-status flex-col items-stretch gap-3" data-testid="app-update-card">
      <div className="flex items-start gap-3">
        <StatusBadge kind={head.badgeKind} text={head.badgeText} />
        <div className="settings-status-text min-w-0 flex-1">
          <div className="text-xs text-muted-foreground">Quillmarrow app</div>
          <div className="settings-status-title">{head.headline}</div>
          <div className="settings-status-sub mono">{head.subLine}</div>
        </div>
        <Tooltip>
          <TooltipTrigger asChild>
            <Button size="sm" variant="outline" disabled={phase === "checking"} onClick={() => void check()}>
              {phase === "checking" ? <Spinner /> : <RefreshCw />}
              Check
            </Button>
          </TooltipTrigger>
          <TooltipContent>Check for updates</TooltipContent>
        </Tooltip>
      </div>

      {status && status.warnings.length > 0 && (
        <Alert>
          <AlertDescription>{status.warnings.join(" · ")}</AlertDescription>
        </Alert>
      )}

      {offered && latest?.notes && (
        <details>
          <summary className="cursor-pointer text-sm">Release notes</summary>
          <pre className="mono mt-2 whitespace-pre-wrap text-xs">{latest.notes}</pre>
        </details>
      )}

      {showProgress && (
        <div className="grid gap-1" data-testid="app-update-progress">
          <Progress value={percent} className={percent === null ? "animate-pulse" : undefined} />
          <div className="settings-status-sub mono">{progressLine(progress)}</div>
        </div>
      )}

      {error && (
        <Alert variant="destructive">
          <AlertDescription>{error}</AlertDescription>
        </Alert>
      )}

      <div className="flex flex-wrap items-center gap-2">
        {staged ? (
          <>
            <Badge variant="secondary">Staged {staged.version}</Badge>
            <Button size="sm" disabled={busy} onClick={() => void install(staged)}>
              <RotateCcw />
              Install &amp; restart
            </Button>
            <Button size="sm" variant="outline" disabled={busy} onClick={() => void discard()}>
              <Trash2 />
              Discard
            </Button>
          </>
        ) : offered ? (
          <>
            <Button size="sm" disabled={busy} onClick={() => void download()}>
              <Download />
              Download update
            </Button>
            {latest?.url && (
              <ExternalLink href={latest.url} className="text-sm">
                Installer link
              </ExternalLink>
            )}
          </>
        ) : isUnsupported(status) && latest?.url ? (
          <ExternalLink href={latest.url} className="text-sm">
            Open release
          </ExternalLink>
        ) : (
          <span className="flex items-center gap-1.5 text-sm text-muted-foreground">
            <Check className="size-4" />
            You're on the latest version.
          </span>
        )}
      </div>
    </div>
  );
}
