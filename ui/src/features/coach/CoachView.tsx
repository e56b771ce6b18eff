import { Play, RefreshCw, Square } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { liveQuestionText, wclQuestion } from "@/features/coach/askText";
import { CoachActivityPanel } from "@/features/coach/CoachActivityPanel";
import { CoachAskBox } from "@/features/coach/CoachAskBox";
import { isEmptyCanvas } from "@/features/coach/canvas";
import { CoachCanvas } from "@/features/coach/CoachCanvas";
import { CoachContextBar, type AskContext } from "@/features/coach/CoachContextBar";
import { CoachSessionsPanel } from "@/features/coach/CoachSessionsPanel";
import { relativeTime } from "@/features/coach/coachTime";
import { DossierList } from "@/features/coach/DossierList";
import { failureText } from "@/features/coach/failureText";
import { exportedText, exportFileName } from "@/features/coach/findingsExport";
import { FindingsStream } from "@/features/coach/FindingsStream";
import { COACH_STORAGE, readStoredText, writeStoredText } from "@/features/coach/pageStorage";
import { COACH_NAME } from "@/shared/persona";
import { useDossiers } from "@/features/coach/useDossiers";
import { useFindingsFeed } from "@/features/coach/useFindingsFeed";
import { useLiveStreams } from "@/features/coach/useLiveStreams";
import { Alert, AlertDescription } from "@/kit/alert";
import { Button } from "@/kit/button";
import { Input } from "@/kit/input";
import { PageHeader } from "@/kit/page-header";
import { Spinner } from "@/kit/spinner";
import { ipcApi, shellApi } from "@/native/ipcApi";
import "@/features/coach/coach.css";

type SessionState = "idle" | "starting" | "watching" | "stopping" | "error";

const REPOLL_AFTER_ASK_MS = 1500;
const SLUG_EXAMPLE = "us/illidan/emberwake";

// The raid coach: start a session for a guild, watch findings land, ask about the live pulls or one report.
export function CoachView({ setStatus }: { setStatus: (text: string) => void }) {
  const [slugInput, setSlugInput] = useState(() => readStoredText(COACH_STORAGE.guild));
  const [savedSlug, setSavedSlug] = useState<string | null>(() => readStoredText(COACH_STORAGE.guild) || null);
  const [session, setSession] = useState<SessionState>("idle");
  const [banner, setBanner] = useState<string | null>(null);
  const [askText, setAskText] = useState("");
  const [askBusy, setAskBusy] = useState(false);
  const [exportBusy, setExportBusy] = useState(false);
  const [context, setContext] = useState<AskContext>(() => ({
    target: "live",
    scope: "this-pull",
    phase: "all",
    pull: "latest",
    wclUrl: readStoredText(COACH_STORAGE.wclUrl),
  }));
  const askInFlight = useRef(false);
  const exportInFlight = useRef(false);
  const repollTimer = useRef<number | undefined>(undefined);

  const { findings, canvas, polling, load, startPoll, stopPoll, mergeLive, reset } = useFindingsFeed(setBanner);
  const watching = session === "watching";
  const active = watching || session === "stopping";
  const dossiers = useDossiers(savedSlug, watching);
  useLiveStreams(savedSlug, watching, mergeLive);

  useEffect(() => () => window.clearTimeout(repollTimer.current), []);
  useEffect(() => writeStoredText(COACH_STORAGE.wclUrl, context.wclUrl.trim()), [context.wclUrl]);

  const changeContext = useCallback(
    (next: Partial<AskContext>) => setContext((current) => ({ ...current, ...next })),
    [],
  );
  const pickLink = useCallback((link: string) => changeContext({ target: "wcl-url", wclUrl: link }), [changeContext]);

  const start = async () => {
    const slug = slugInput.trim();
    if (!slug) {
      setBanner(`Enter a guild slug like ${SLUG_EXAMPLE}.`);
      return;
    }
    setBanner(null);
    setSession("starting");
    setStatus(`Starting ${COACH_NAME} session…`);
    try {
      const info = await ipcApi.coachStartSession(slug);
      writeStoredText(COACH_STORAGE.guild, info.guildSlug);
      setSavedSlug(info.guildSlug);
      setSession("watching");
      setStatus(`${COACH_NAME} watching ${info.guildSlug}.`);
      startPoll(info.guildSlug);
    } catch (error) {
      setSession("error");
      setBanner(failureText(error));
      setStatus(`${COACH_NAME} failed to start.`);
    }
  };

  const stop = async () => {
    if (!savedSlug) return;
    setSession("stopping");
    setStatus(`Stopping ${COACH_NAME} session…`);
    stopPoll();
    try {
      await ipcApi.coachStopSession(savedSlug);
      setSession("idle");
      setStatus(`${COACH_NAME} stopped.`);
    } catch (error) {
      setSession("error");
      setBanner(failureText(error));
      setStatus(`${COACH_NAME} stop failed.`);
    }
  };

  const ask = async () => {
    if (!savedSlug || askInFlight.current) return;
    const slug = savedSlug;
    const question = askText.trim();
    askInFlight.current = true;
    setAskBusy(true);
    setBanner(null);
    let text: string;
    let status = `${COACH_NAME} analyzing.`;
    if (context.target === "wcl-url") {
      const built = wclQuestion(context.wclUrl, question, context.phase, COACH_NAME);
      if (!built.ok) {
        setBanner(built.error);
        askInFlight.current = false;
        setAskBusy(false);
        return;
      }
      text = built.text;
      status = built.status;
    } else {
      if (!question) {
        askInFlight.current = false;
        setAskBusy(false);
        return;
      }
      text = liveQuestionText(context.scope, context.phase, context.pull, question);
    }
    setStatus(status);
    try {
      await ipcApi.coachAsk(slug, text);
      setAskText("");
      window.clearTimeout(repollTimer.current);
      repollTimer.current = window.setTimeout(() => void load(slug), REPOLL_AFTER_ASK_MS);
    } catch (error) {
      setBanner(failureText(error));
    } finally {
      askInFlight.current = false;
      setAskBusy(false);
    }
  };

  const clear = async () => {
    if (!savedSlug) return;
    try {
      await ipcApi.coachClear(savedSlug);
      reset();
      setStatus(`${COACH_NAME} findings cleared.`);
      void load(savedSlug);
    } catch (error) {
      setBanner(failureText(error));
    }
  };

  const exportFindings = async () => {
    if (!savedSlug || findings.length === 0 || exportInFlight.current) return;
    exportInFlight.current = true;
    try {
      const path = await shellApi.saveDialog({
        title: `Export ${COACH_NAME} findings`,
        defaultPath: exportFileName(COACH_NAME),
        filters: [
          { name: "Markdown", extensions: ["md"] },
          { name: "JSON", extensions: ["json"] },
        ],
      });
      if (!path) return;
      setExportBusy(true);
      const shown = findings;
      await ipcApi.coachExportFindings(path, savedSlug, shown);
      setStatus(exportedText(shown.length));
    } catch (error) {
      setBanner(failureText(error));
    } finally {
      exportInFlight.current = false;
      setExportBusy(false);
    }
  };

  const newest = findings[findings.length - 1];
  const pill = !watching
    ? session === "idle"
      ? `${COACH_NAME} idle`
      : `${COACH_NAME} ${session}`
    : newest
      ? `${COACH_NAME} watching · last finding ${relativeTime(newest.createdAt ?? 0)}`
      : `${COACH_NAME} watching · no findings yet`;

  return (
    <div className="flex flex-col gap-6 fade-up" data-testid="coach-view">
      <PageHeader
        eyebrow="Raid analysis"
        title={COACH_NAME}
        tourTarget="coach-header"
        description="A persistent agent watches your active raid logs, cross-references the local boss corpus, recent kills on Warcraft Logs, and external strategy guides via web search. It pushes findings as new pulls land — and answers questions on demand."
        actions={
          <span className="coach-pill" data-idle={watching && polling ? "false" : "true"} data-testid="coach-pill">
            {watching && polling && <span className="coach-pulse-dot" />}
            {pill}
          </span>
        }
      />

      <div className="flex flex-wrap items-end gap-2">
        <label className="flex min-w-64 flex-1 flex-col gap-1">
          <span className="coach-eyebrow">Guild slug</span>
          <Input
            className="coach-mono"
            placeholder={SLUG_EXAMPLE}
            spellCheck={false}
            value={slugInput}
            disabled={active || session === "starting"}
            onChange={(event) => setSlugInput(event.target.value)}
          />
        </label>
        {active ? (
          <>
            <Button variant="outline" disabled={!savedSlug} onClick={() => savedSlug && void load(savedSlug)}>
              <RefreshCw /> Refresh
            </Button>
            <Button variant="destructive" disabled={!watching} onClick={() => void stop()}>
              {session === "stopping" ? (
                <>
                  <Spinner /> Stopping…
                </>
              ) : (
                <>
                  <Square /> Stop
                </>
              )}
            </Button>
          </>
        ) : (
          <Button disabled={session === "starting"} onClick={() => void start()}>
            {session === "starting" ? (
              <>
                <Spinner /> Starting…
              </>
            ) : (
              <>
                <Play /> Start session
              </>
            )}
          </Button>
        )}
      </div>

      {banner !== null && (
        <Alert variant="destructive" data-testid="coach-banner">
          <AlertDescription className="text-destructive">{banner}</AlertDescription>
        </Alert>
      )}

      <CoachContextBar context={context} onChange={changeContext} />
      <CoachAskBox
        context={context}
        text={askText}
        onTextChange={setAskText}
        watching={watching}
        busy={askBusy}
        onAsk={() => void ask()}
      />

      <div className="coach-workspace">
        <div className="coach-stack min-w-0">
          {!isEmptyCanvas(canvas) && <CoachCanvas state={canvas} />}
          <FindingsStream
            findings={findings}
            watching={watching}
            exportBusy={exportBusy}
            onExport={() => void exportFindings()}
            onClear={() => void clear()}
          />
        </div>
        <aside className="coach-stack">
          <CoachSessionsPanel
            guildSlug={savedSlug ?? (slugInput.trim() || null)}
            onPickReport={pickLink}
            onPickFight={pickLink}
          />
          <CoachActivityPanel guildSlug={savedSlug} watching={watching} />
          <DossierList watching={watching} observations={dossiers} />
        </aside>
      </div>
    </div>
  );
}
