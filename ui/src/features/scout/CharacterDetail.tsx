import { ExternalLink } from "@/kit/external-link";
import {
  abbreviateNumber,
  behaviouralOf,
  behaviourGrade,
  behaviourLook,
  listField,
  numberField,
  objectField,
  oneDecimal,
  parseColor,
  raiderioScoreColor,
  textField,
  encounterShortName,
  type CharacterRow,
} from "@/features/scout/scoutHelpers";
import { isolate } from "@/kit/isolate";

// The opened panel of one character: per-boss heat cells, best parse, Raider.IO, coverage and RunAssessor.
export function CharacterDetail({
  character,
  currentAvg,
}: {
  character: CharacterRow;
  currentAvg: number | undefined;
}) {
  const score = character.score;
  const parses = listField(score, "encounterParses");
  const bossesTotal = numberField(score, "currentBossesTotal") ?? 0;
  const bossesSeen = numberField(score, "currentBossesSeen") ?? 0;
  const empties = Math.max(0, bossesTotal - parses.length);
  const best = objectField(score, "bestParse");
  const highest = objectField(score, "raiderioHighestRun");
  const rioScore = numberField(score, "raiderioScore");
  const coverage = bossesTotal > 0 ? Math.round((bossesSeen / bossesTotal) * 100) : 0;
  const behavioural = behaviouralOf(score);

  return (
    <div data-testid="character-detail" className="flex flex-col gap-3 border-t px-3 py-3 text-sm">
      <div className="flex items-center gap-3">
        <span className="eyebrow">Per-boss parses</span>
        <ExternalLink href={textField(score, "wclCharacterUrl")}>WCL</ExternalLink>
        <ExternalLink href={textField(score, "raiderioProfileUrl")}>R.IO</ExternalLink>
      </div>
      <div className="flex flex-wrap gap-1">
        {parses.map((parse, index) => {
          const percentile = numberField(parse, "percentile");
          const name = textField(parse, "encounterName") ?? "";
          return (
            <span
              key={`${String(parse.encounterId)}-${index}`}
              data-heat-cell
              title={`${isolate(name)} (${isolate(textField(parse, "difficultyName") ?? "")}): ${percentile === undefined ? "—" : oneDecimal(percentile)}`}
              className="flex w-12 flex-col items-center rounded px-1 py-0.5 text-xs"
              style={{ backgroundColor: parseColor(percentile), opacity: 0.3 + ((percentile ?? 0) / 100) * 0.7 }}
            >
              <span className="font-semibold">{percentile === undefined ? "—" : Math.round(percentile)}</span>
              <span>{encounterShortName(name)}</span>
            </span>
          );
        })}
        {Array.from({ length: empties }, (_, index) => (
          <span
            key={`empty-${index}`}
            data-heat-cell="empty"
            title="Encounter not yet logged by this character"
            className="w-12 rounded border px-1 py-0.5 text-center text-xs"
          >
            —
          </span>
        ))}
      </div>
      {parses.length === 0 && empties === 0 && (
        <div className="text-[var(--text-secondary)]">No parses yet for this character.</div>
      )}
      {textField(best, "zoneName") && <div className="text-xs">{`Zone ${isolate(textField(best, "zoneName")!)}`}</div>}
      <dl className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <Stat label="Best parse">
          {best && numberField(best, "percentile") !== undefined ? (
            <>
              <span style={{ color: parseColor(numberField(best, "percentile")) }}>
                {oneDecimal(numberField(best, "percentile")!)}
              </span>
              {` · ${abbreviateNumber(numberField(best, "metricValue"))} ${isolate(textField(best, "metricLabel") ?? "")}`}
              <div className="text-xs">{`${isolate(textField(best, "bossName") ?? "—")} · ${isolate(textField(best, "difficultyName") ?? "—")}`}</div>
            </>
          ) : (
            "—"
          )}
        </Stat>
        <Stat label="Raider.IO">
          <span style={{ color: raiderioScoreColor(score) }}>
            {rioScore === undefined ? "—" : Math.round(rioScore)}
          </span>
          {highest && (
            <div className="text-xs">{`Best key +${numberField(highest, "level") ?? "—"} ${isolate(textField(highest, "dungeon") ?? "")}`}</div>
          )}
        </Stat>
        <Stat label="Raid progress">{textField(score, "raiderioRaidProgress") || "—"}</Stat>
        <Stat label="Coverage">
          <div className="h-1.5 w-full rounded bg-[var(--bg-hover)]">
            <div
              data-coverage-bar
              className="h-1.5 rounded"
              style={{ width: `${coverage}%`, backgroundColor: parseColor(currentAvg ?? 50) }}
            />
          </div>
          <div className="text-xs">{`${bossesSeen}/${bossesTotal} bosses`}</div>
        </Stat>
      </dl>
      {behavioural && <RunAssessorDetail behavioural={behavioural} />}
    </div>
  );
}

function RunAssessorDetail({ behavioural }: { behavioural: Record<string, unknown> }) {
  const runCount = numberField(behavioural, "runCount") ?? 0;
  const avgKey = numberField(behavioural, "avgKeyLevel") ?? 0;
  const cohort =
    textField(behavioural, "baselineCohort") ||
    [textField(behavioural, "runassessorSpec"), textField(behavioural, "runassessorClass")].filter(Boolean).join(" ");
  const grade = behaviourGrade(behavioural);
  const pills: [string, number | undefined][] = [
    ["Damage", numberField(behavioural, "damageScore")],
    ["Interrupts", numberField(behavioural, "interruptsScore")],
    ["Sustain", numberField(behavioural, "selfSustainScore")],
    ["Deaths", numberField(behavioural, "deathsScore")],
  ];
  return (
    <div className="flex flex-col gap-1.5">
      <span className="eyebrow">M+ RunAssessor</span>
      <div className="text-xs">{`${runCount} runs${avgKey > 0 ? ` · avg +${oneDecimal(avgKey)}` : ""}`}</div>
      {cohort && <div className="text-xs">{`Cohort: ${cohort}`}</div>}
      {grade !== undefined && (
        <div className="flex items-center gap-2 text-xs">
          Grade
          <ScorePill value={grade} />
          <span>{behaviourLook(grade).label}</span>
        </div>
      )}
      <div className="flex flex-wrap gap-2 text-xs">
        {pills
          .filter((pill): pill is [string, number] => pill[1] !== undefined)
          .map(([label, value]) => (
            <span key={label} className="inline-flex items-center gap-1">
              {label}
              <ScorePill value={value} />
            </span>
          ))}
      </div>
    </div>
  );
}

function ScorePill({ value }: { value: number }) {
  const look = behaviourLook(value);
  return (
    <span
      data-tone={look.tone}
      className="rounded px-1.5 font-semibold text-black"
      style={{ backgroundColor: look.color }}
    >
      {Math.round(value)}
    </span>
  );
}

function Stat({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="flex flex-col gap-0.5">
      <dt className="eyebrow">{label}</dt>
      <dd>{children}</dd>
    </div>
  );
}
