// The coach session of one guild as the view shows it: starting and stopping it, the question
// box and its context, asking, clearing and exporting findings, and the feeds of a watched guild.
import { useCallback, useEffect, useRef, useState } from "react";
import { liveQuestionText, wclQuestion } from "@/features/coach/askText";
import type { AskContext } from "@/features/coach/CoachContextBar";
import { failureText } from "@/features/coach/failureText";
import { exportedText, exportFileName } from "@/features/coach/findingsExport";
import { COACH_STORAGE } from "@/features/coach/pageStorage";
import { readStoredText, writeStoredText } from "@/shared/storage";
import { useDossiers } from "@/features/coach/useDossiers";
import { useFindingsFeed } from "@/features/coach/useFindingsFeed";
import { useLiveStreams } from "@/features/coach/useLiveStreams";
import { ipcApi, shellApi } from "@/native/ipcApi";
import { COACH_NAME } from "@/shared/persona";

type SessionState = "idle" | "starting" | "watching" | "stopping" | "error";

const REPOLL_AFTER_ASK_MS = 1500;
export const SLUG_EXAMPLE = "us/illidan/emberwake";

export function useCoachSession(setStatus: (text: string) => void) {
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

  return {
    slugInput,
    setSlugInput,
    savedSlug,
    session,
    watching,
    active,
    banner,
    askText,
    setAskText,
    askBusy,
    exportBusy,
    context,
    changeContext,
    pickLink,
    findings,
    canvas,
    polling,
    refresh: () => {
      if (savedSlug) void load(savedSlug);
    },
    dossiers,
    start: () => void start(),
    stop: () => void stop(),
    ask: () => void ask(),
    clear: () => void clear(),
    exportFindings: () => void exportFindings(),
  };
}
