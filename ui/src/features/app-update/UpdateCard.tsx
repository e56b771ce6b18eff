import { Check, Download, RefreshCw, RotateCcw, Trash2 } from "lucide-react";
import { Alert, AlertDescription } from "@/kit/alert";
import { Badge } from "@/kit/badge";
import { Button } from "@/kit/button";
import { ExternalLink } from "@/kit/external-link";
import { Progress } from "@/kit/progress";
import { Spinner } from "@/kit/spinner";
import { StatusBadge } from "@/kit/status";
import { Tooltip, TooltipContent, TooltipTrigger } from "@/kit/tooltip";
import { useFrame } from "@/shared/useFrame";
import {
  cardHead,
  checkFailed,
  isBusy,
  isOffered,
  isUnsupported,
  progressLine,
  progressPercent,
} from "@/features/app-update/cardModel";
import { useAppUpdate, type AppUpdate } from "@/features/app-update/useAppUpdate";

type UpdateCardProps = { appVersion: string; update: AppUpdate };

// The app's own update in the Settings view, as its hook gives it: check, download with progress,
// install or discard.
export function UpdateCard({ appVersion, update }: UpdateCardProps) {
  const { status, phase, progress, staged, error } = update;

  const busy = isBusy(phase);
  const offered = isOffered(status);
  const latest = status?.latest;
  const head = cardHead(status, phase, appVersion);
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
            <Button size="sm" variant="outline" disabled={phase === "checking"} onClick={update.check}>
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
            <Button size="sm" disabled={busy} onClick={() => update.install(staged)}>
              <RotateCcw />
              Install &amp; restart
            </Button>
            <Button size="sm" variant="outline" disabled={busy} onClick={update.discard}>
              <Trash2 />
              Discard
            </Button>
          </>
        ) : offered ? (
          <>
            <Button size="sm" disabled={busy} onClick={update.download}>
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
        ) : status && !checkFailed(status, phase) ? (
          <span className="flex items-center gap-1.5 text-sm text-muted-foreground">
            <Check className="size-4" />
            You're on the latest version.
          </span>
        ) : null}
      </div>
    </div>
  );
}

// The card with its own state, for the Settings view's "Updates" section: it checks each time it is shown.
export function UpdatePanel({ appVersion }: { appVersion: string }) {
  const update = useAppUpdate(useFrame().setStatusText);
  return <UpdateCard appVersion={appVersion} update={update} />;
}
