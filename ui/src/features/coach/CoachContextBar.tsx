import { PHASES, SCOPES, TARGETS, type AskPhase, type AskScope, type AskTarget } from "@/features/coach/askOptions";
import { ChoiceMenu } from "@/features/coach/ChoiceMenu";
import { fightOf, parseWclReportUrl } from "@/features/coach/wclReportLink";
import { WCL_SAMPLE_LINK } from "@/features/coach/wclSite";
import { Input } from "@/kit/input";

export type AskContext = { target: AskTarget; scope: AskScope; phase: AskPhase; pull: string; wclUrl: string };

type ContextBarProps = { context: AskContext; onChange: (next: Partial<AskContext>) => void };

function LinkPreview({ link }: { link: string }) {
  const parsed = parseWclReportUrl(link);
  if (!parsed.ok) return null;
  const fight = fightOf(parsed.link);
  return (
    <span className="coach-muted coach-mono text-xs" data-testid="coach-wcl-preview">
      {`report ${parsed.link.reportCode}${fight !== undefined ? ` · fight ${fight}` : ""}`}
    </span>
  );
}

// What the next question is about: the live session with a scope and pull, or one pasted report; and the phase.
export function CoachContextBar({ context, onChange }: ContextBarProps) {
  return (
    <div className="flex flex-wrap items-end gap-3" data-testid="coach-context">
      <ChoiceMenu label="Target" value={context.target} choices={TARGETS} onChange={(target) => onChange({ target })} />
      {context.target === "live" ? (
        <ChoiceMenu label="Scope" value={context.scope} choices={SCOPES} onChange={(scope) => onChange({ scope })} />
      ) : (
        <label className="flex min-w-72 flex-1 flex-col gap-1">
          <span className="coach-eyebrow">Warcraft Logs URL</span>
          <Input
            className="coach-mono"
            placeholder={WCL_SAMPLE_LINK}
            spellCheck={false}
            value={context.wclUrl}
            onChange={(event) => onChange({ wclUrl: event.target.value })}
          />
          <LinkPreview link={context.wclUrl} />
        </label>
      )}
      <ChoiceMenu label="Phase" value={context.phase} choices={PHASES} onChange={(phase) => onChange({ phase })} />
      {context.target === "live" && (
        <label className="flex flex-col gap-1">
          <span className="coach-eyebrow">Pull</span>
          <Input
            placeholder="latest / p11 / fight 12"
            value={context.pull}
            onChange={(event) => onChange({ pull: event.target.value })}
          />
        </label>
      )}
    </div>
  );
}
