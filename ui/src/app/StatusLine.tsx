import { folderLabel, statusLineText, type ReadinessState } from "@/shared/statusText";
import { APP_VERSION } from "@/shared/version";
import type { ViewId } from "@/shared/viewId";
import { Separator } from "@/kit/separator";
import { StatusDot } from "@/kit/status";
import { TruncatedText } from "@/kit/truncated-text";

type StatusLineProps = {
  statusText: string | null;
  busy: boolean;
  view: ViewId;
  readiness: ReadinessState;
  wowPath: string;
  warningCount: number;
};

export function StatusLine({ statusText, busy, view, readiness, wowPath, warningCount }: StatusLineProps) {
  const kind = busy ? "idle" : readiness === "ready" ? "ready" : readiness === "attention" ? "update" : "idle";
  return (
    <footer className="qmw-statusbar" data-slot="status-line">
      <StatusDot kind={kind} pulse={busy} />
      {/* A polite live region: what an operation says is read out once it changes. */}
      <span className="qmw-statusbar-text" role="status" data-testid="status-text">
        <TruncatedText text={statusLineText(statusText, view, readiness)} />
      </span>
      <Separator orientation="vertical" className="qmw-statusbar-sep" />
      <span className="qmw-statusbar-folder mono" data-testid="status-folder">
        <TruncatedText text={folderLabel(wowPath)} />
      </span>
      <Separator orientation="vertical" className="qmw-statusbar-sep" />
      <span>
        toolkit <span className="mono">v{APP_VERSION}</span>
      </span>
      <span className="qmw-statusbar-end">{warningCount > 0 ? `${warningCount} sync warnings` : "Quillmarrow"}</span>
    </footer>
  );
}
