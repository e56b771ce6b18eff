import { Send } from "lucide-react";
import type { AskContext } from "@/features/coach/CoachContextBar";
import { wclContext } from "@/features/coach/askText";
import { parseWclReportUrl } from "@/features/coach/wclReportLink";
import { Button } from "@/kit/button";
import { Textarea } from "@/kit/input";
import { Spinner } from "@/kit/spinner";

type AskBoxProps = {
  context: AskContext;
  text: string;
  onTextChange: (text: string) => void;
  watching: boolean;
  busy: boolean;
  onAsk: () => void;
};

function contextLine(context: AskContext, question: string): string {
  if (context.target === "live") return `scope=${context.scope} · phase=${context.phase} · pull=${context.pull}`;
  const { report, fight } = wclContext(context.wclUrl, question);
  return `target=wcl-url · report=${report}${fight !== undefined ? ` · fight=${fight}` : ""}`;
}

// The question field: Enter sends, Shift+Enter breaks the line.
export function CoachAskBox({ context, text, onTextChange, watching, busy, onAsk }: AskBoxProps) {
  const wcl = context.target === "wcl-url";
  const ready = wcl ? context.wclUrl.trim() !== "" || parseWclReportUrl(text).ok : text.trim() !== "";
  const placeholder = !watching
    ? "Start a session above to enable asks"
    : wcl
      ? "Optional focus or paste a Warcraft Logs URL here"
      : "e.g. why is Tolvar dying every pull?";
  return (
    <div className="coach-card" data-testid="coach-ask">
      <div>
        <div className="coach-title">{wcl ? "Analyze pasted log" : "Talk to your logs"}</div>
        <div className="coach-muted coach-mono text-xs">
          {"context: "}
          {contextLine(context, text)}
        </div>
      </div>
      <Textarea
        aria-label="Question"
        placeholder={placeholder}
        disabled={!watching}
        value={text}
        onChange={(event) => onTextChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter" && !event.shiftKey) {
            event.preventDefault();
            onAsk();
          }
        }}
      />
      <div className="flex justify-end">
        <Button size="sm" disabled={!watching || busy || !ready} onClick={onAsk}>
          {busy ? (
            <>
              <Spinner /> Queued
            </>
          ) : (
            <>
              <Send /> {wcl ? "Analyze URL" : "Analyze"}
            </>
          )}
        </Button>
      </div>
    </div>
  );
}
