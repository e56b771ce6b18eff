import { Play, RefreshCw, Square } from "lucide-react";
import { CoachActivityPanel } from "@/features/coach/CoachActivityPanel";
import { CoachAskBox } from "@/features/coach/CoachAskBox";
import { isEmptyCanvas } from "@/features/coach/canvas";
import { CoachCanvas } from "@/features/coach/CoachCanvas";
import { CoachContextBar } from "@/features/coach/CoachContextBar";
import { CoachSessionsPanel } from "@/features/coach/CoachSessionsPanel";
import { coachTimeAgo } from "@/shared/relativeTime";
import { DossierList } from "@/features/coach/DossierList";
import { FindingsStream } from "@/features/coach/FindingsStream";
import { SLUG_EXAMPLE, useCoachSession } from "@/features/coach/useCoachSession";
import { Alert, AlertDescription } from "@/kit/alert";
import { Button } from "@/kit/button";
import { Input } from "@/kit/input";
import { PageHeader } from "@/kit/page-header";
import { Spinner } from "@/kit/spinner";
import { COACH_NAME } from "@/shared/persona";
import { useFrame } from "@/shared/useFrame";
import "@/features/coach/coach.css";

// The raid coach: start a session for a guild, watch findings land, ask about the live pulls or one report.
export function CoachView() {
  const coach = useCoachSession(useFrame().setStatusText);
  const { session, savedSlug, slugInput, watching, active, polling, findings, context, banner } = coach;

  const newest = findings[findings.length - 1];
  const pill = !watching
    ? session === "idle"
      ? `${COACH_NAME} idle`
      : `${COACH_NAME} ${session}`
    : newest
      ? `${COACH_NAME} watching · last finding ${coachTimeAgo(newest.createdAt ?? 0)}`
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
            onChange={(event) => coach.setSlugInput(event.target.value)}
          />
        </label>
        {active ? (
          <>
            <Button variant="outline" disabled={!savedSlug} onClick={coach.refresh}>
              <RefreshCw /> Refresh
            </Button>
            <Button variant="destructive" disabled={!watching} onClick={coach.stop}>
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
          <Button disabled={session === "starting"} onClick={coach.start}>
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

      <CoachContextBar context={context} onChange={coach.changeContext} />
      <CoachAskBox
        context={context}
        text={coach.askText}
        onTextChange={coach.setAskText}
        watching={watching}
        busy={coach.askBusy}
        onAsk={coach.ask}
      />

      <div className="coach-workspace">
        <div className="coach-stack min-w-0">
          {!isEmptyCanvas(coach.canvas) && <CoachCanvas state={coach.canvas} />}
          <FindingsStream
            findings={findings}
            watching={watching}
            exportBusy={coach.exportBusy}
            onExport={coach.exportFindings}
            onClear={coach.clear}
          />
        </div>
        <aside className="coach-stack">
          <CoachSessionsPanel
            guildSlug={savedSlug ?? (slugInput.trim() || null)}
            onPickReport={coach.pickLink}
            onPickFight={coach.pickLink}
          />
          <CoachActivityPanel guildSlug={savedSlug} watching={watching} />
          <DossierList watching={watching} observations={coach.dossiers} />
        </aside>
      </div>
    </div>
  );
}
