import { folderLabel, statusLineText, type ReadinessState } from "@/shared/statusText";
import { APP_VERSION } from "@/shared/version";
import type { ViewId } from "@/shared/viewId";
import { Separator } from "@/kit/separator";
import { StatusDot } from "@/kit/status";
import { TruncatedText } from "@/kit/truncated-text";

// Until start-up has read the folder, the line names none and says no folder is set either.
const FOLDER_NOT_READ_TEXT = "finding folder…";

type StatusLineProps = {
  view: ViewId;
  readiness: ReadinessState;
  statusText: string | null;
  busy: boolean;
  // Null until start-up has read the folder.
  folder: string | null;
  warningCount: number;
};

// What the frame's operations say, the game folder and the last scan's warnings; the readiness
// state when no operation speaks.
export function StatusLine({ view, readiness, statusText, busy, folder, warningCount }: StatusLineProps) {
  const message = statusLineText(statusText, view, readiness);
  const kind = busy ? "idle" : readiness === "ready" ? "ready" : readiness === "attention" ? "update" : "idle";
  return (
    <footer className="qmw-statusbar" data-slot="status-line">
      <StatusDot kind={kind} pulse={busy} />
      {/* A polite live region. The web view tells a screen reader of the objects a live region gains,
          not of text changed in place or of bare text, so each message is one paragraph of its own. */}
      <div className="qmw-statusbar-text" role="status" data-testid="status-text">
        <TruncatedText key={message} role="paragraph" text={message} />
      </div>
      <Separator orientation="vertical" className="qmw-statusbar-sep" />
      <span className="qmw-statusbar-folder mono" data-testid="status-folder">
        <TruncatedText text={folder === null ? FOLDER_NOT_READ_TEXT : folderLabel(folder)} />
      </span>
      <Separator orientation="vertical" className="qmw-statusbar-sep" />
      <span>
        toolkit <span className="mono">v{APP_VERSION}</span>
      </span>
      <span className="qmw-statusbar-end">{warningCount > 0 ? `${warningCount} sync warnings` : "Quillmarrow"}</span>
    </footer>
  );
}
