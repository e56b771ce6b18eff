import { Activity, Brain, Check, ChevronDown, ChevronRight, Copy, Wrench } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import {
  activityLogText,
  activityRows,
  toolCounts,
  toolDuration,
  toolName,
  toolStatus,
  type EventRow,
  type ToolRow,
} from "@/features/coach/activityLog";
import { COACH_STORAGE } from "@/features/coach/pageStorage";
import { COACH_NAME } from "@/shared/persona";
import { useActivityFeed } from "@/features/coach/useActivityFeed";
import { readFlag, writeFlag } from "@/shared/storage";
import { Badge } from "@/kit/badge";
import { Button } from "@/kit/button";

const COPY_NOTE_MS = 2000;

type CopyState =
  { outcome: "idle" } | { outcome: "copied"; rows: number; id: number } | { outcome: "failed"; id: number };

function Preview({ caption, text }: { caption: string; text: string }) {
  return (
    <div>
      <div className="coach-eyebrow">{caption}</div>
      <pre className="coach-preview coach-mono">{text}</pre>
    </div>
  );
}

function ToolRowView({ row }: { row: ToolRow }) {
  const [open, setOpen] = useState(false);
  const status = toolStatus(row);
  const duration = toolDuration(row);
  return (
    <li className="coach-row coach-activity-row flex-col items-stretch" data-status={status}>
      <button
        type="button"
        className="flex items-center gap-2 text-left"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        {open ? <ChevronDown className="size-3" /> : <ChevronRight className="size-3" />}
        <Wrench className="size-3" />
        <span className="coach-mono min-w-0 flex-1 truncate">{toolName(row)}</span>
        <Badge variant={status === "error" ? "destructive" : "outline"}>
          {status === "running" ? "running…" : status}
        </Badge>
        {duration && <span className="coach-muted coach-mono text-xs">{duration}</span>}
      </button>
      {open && (
        <div className="coach-stack">
          {row.start?.argsPreview && <Preview caption="args" text={row.start.argsPreview} />}
          {row.end?.resultPreview && (
            <Preview caption={row.end.isError ? "error" : "result"} text={row.end.resultPreview} />
          )}
          {!row.end && <p className="coach-muted">Waiting for result…</p>}
        </div>
      )}
    </li>
  );
}

function EventRowView({ row: { entry } }: { row: EventRow }) {
  if (entry.kind === "error") {
    return (
      <li className="coach-row coach-activity-error flex-col items-start">
        <span className="coach-eyebrow">error</span>
        <span>{entry.text || entry.resultPreview || `${COACH_NAME} error`}</span>
      </li>
    );
  }
  if (entry.kind === "thinking") {
    return (
      <li className="flex items-start gap-2 px-1">
        <Brain className="size-3 shrink-0 translate-y-1" />
        <em className="coach-muted">{entry.text}</em>
      </li>
    );
  }
  return (
    <li className="px-1">
      <Badge variant="outline">{entry.kind}</Badge>
    </li>
  );
}

function copyLabel(copy: CopyState, rows: number) {
  if (copy.outcome === "copied") {
    return (
      <>
        <Check /> {copy.rows === 1 ? `Copied ${copy.rows} row` : `Copied ${copy.rows} rows`}
      </>
    );
  }
  if (copy.outcome === "failed") return "Copy failed - clipboard blocked";
  return (
    <>
      <Copy /> {`Copy log (${rows})`}
    </>
  );
}

// The collapsible log of what the coach model did for the guild in the last 30 minutes.
export function CoachActivityPanel({ guildSlug, watching }: { guildSlug: string | null; watching: boolean }) {
  const [open, setOpen] = useState(() => readFlag(COACH_STORAGE.activityOpen));
  const { entries, pollError } = useActivityFeed(guildSlug, watching);
  const rows = useMemo(() => activityRows(entries), [entries]);
  const counts = toolCounts(rows);
  const [copy, setCopy] = useState<CopyState>({ outcome: "idle" });
  const copyId = useRef(0);
  const resetTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(resetTimer.current), []);

  const toggle = () => {
    writeFlag(COACH_STORAGE.activityOpen, !open);
    setOpen(!open);
  };

  const copyLog = async () => {
    const id = ++copyId.current;
    const rowCount = rows.length;
    try {
      await navigator.clipboard.writeText(activityLogText(rows));
      setCopy({ outcome: "copied", rows: rowCount, id });
    } catch {
      setCopy({ outcome: "failed", id });
    }
    window.clearTimeout(resetTimer.current);
    resetTimer.current = window.setTimeout(
      () => setCopy((shown) => (shown.outcome !== "idle" && shown.id === id ? { outcome: "idle" } : shown)),
      COPY_NOTE_MS,
    );
  };

  const state = !guildSlug
    ? "no guild"
    : !watching
      ? "paused"
      : counts.tools === 1
        ? "1 tool"
        : `${counts.tools} tools`;
  const emptyText = !guildSlug
    ? `Start a ${COACH_NAME} session to attach model activity to a guild.`
    : !watching
      ? "Start or resume the session to stream new model activity."
      : "No agent activity yet - ask a question or wait for the next pull.";

  return (
    <section className="coach-side-section" data-testid="coach-activity">
      <button type="button" className="flex w-full items-center gap-2 text-left" aria-expanded={open} onClick={toggle}>
        {open ? <ChevronDown className="size-4" /> : <ChevronRight className="size-4" />}
        <Activity className="size-4" />
        <span className="flex-1 font-medium">Model activity</span>
        <span className="coach-muted flex items-center gap-1.5 text-xs" data-testid="coach-activity-status">
          {watching && counts.running > 0 && <span className="coach-pulse-dot" />}
          {state}
          {counts.running > 0 && ` · ${counts.running} running`}
          {pollError !== null && " · poll error"}
        </span>
      </button>
      {open && (
        <div className="coach-side-body coach-stack mt-2">
          <Button
            size="sm"
            variant="outline"
            title="Copy the full activity log as plain text"
            disabled={rows.length === 0}
            onClick={() => void copyLog()}
          >
            {copyLabel(copy, rows.length)}
          </Button>
          {pollError !== null && (
            <div className="coach-row coach-activity-error">{`Activity poll failed: ${pollError}`}</div>
          )}
          {rows.length === 0 ? (
            <p className="coach-muted text-center text-sm">{emptyText}</p>
          ) : (
            <ol className="coach-stack">
              {rows.map((row, index) =>
                row.type === "tool" ? (
                  <ToolRowView key={`t:${row.key}:${index}`} row={row} />
                ) : (
                  <EventRowView key={`e:${row.key}:${index}`} row={row} />
                ),
              )}
            </ol>
          )}
        </div>
      )}
    </section>
  );
}
