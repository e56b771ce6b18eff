import { memo, useState } from "react";
import { Card } from "@/kit/card";
import { CharacterDetail } from "@/features/scout/CharacterDetail";
import { ClassPill, RolePill } from "@/features/scout/ClassRolePills";
import {
  behaviouralOf,
  behaviourGrade,
  behaviourLook,
  behaviourTooltip,
  classLook,
  difficultyLook,
  numberField,
  objectField,
  oneDecimal,
  parseColor,
  raiderioScoreColor,
  recommendationOf,
  regionDescription,
  specNameOf,
  textField,
  type ApplicantRow,
  type CharacterRow,
  type Recommendation,
} from "@/features/scout/scoutHelpers";

// Fixed widths keep the figures of every character row in columns.
const FIGURE = "mono w-12 shrink-0 text-right";

const RECOMMENDATION_COLORS: Record<Recommendation, string> = { TAKE: "#5deb6c", REVIEW: "#ffce4d", PASS: "#ff7174" };

function RecommendationPill({ value, loading }: { value: Recommendation | undefined; loading: boolean }) {
  if (!value) return <span data-recommendation="">{loading ? "…" : "—"}</span>;
  return (
    <span
      data-recommendation={value}
      className="mono rounded px-1.5 text-xs font-semibold text-black"
      style={{ backgroundColor: RECOMMENDATION_COLORS[value] }}
    >
      {value}
    </span>
  );
}

export function ApplicantQueue({ rows }: { rows: ApplicantRow[] }) {
  return (
    <div className="flex flex-col gap-3" data-testid="applicant-queue">
      {rows.map((row) => (
        <ApplicantCard key={row.applicantId} row={row} />
      ))}
    </div>
  );
}

const sameCharacter = (a: CharacterRow, b: CharacterRow) =>
  a.key === b.key &&
  a.loading === b.loading &&
  a.fullName === b.fullName &&
  a.classFile === b.classFile &&
  a.role === b.role &&
  a.specId === b.specId &&
  a.score === b.score;

const ApplicantCard = memo(
  function ApplicantCard({ row }: { row: ApplicantRow }) {
    const progress = row.characters
      .map((character) => textField(character.score, "raiderioRaidProgress"))
      .find(Boolean);
    return (
      <Card size="sm" data-applicant={row.applicantId} className="gap-0 py-0">
        <div className="flex items-center gap-3 px-3 py-2">
          <span className="mono font-semibold">{`#${row.applicantId}`}</span>
          <span className="text-[var(--text-secondary)]">{row.statusText}</span>
          {progress && <span className="text-xs">{progress}</span>}
          <span className="ml-auto mono" data-applicant-avg style={{ color: parseColor(row.currentAvg) }}>
            {row.currentAvg === undefined ? "—" : oneDecimal(row.currentAvg)}
          </span>
          <RecommendationPill value={row.recommendation} loading={false} />
        </div>
        {row.characters.map((character) => (
          <CharacterRowView key={character.key} character={character} currentAvg={row.currentAvg} />
        ))}
      </Card>
    );
  },
  (before, after) =>
    before.row.applicantId === after.row.applicantId &&
    before.row.recommendation === after.row.recommendation &&
    before.row.currentAvg === after.row.currentAvg &&
    before.row.statusText === after.row.statusText &&
    before.row.characters.length === after.row.characters.length &&
    before.row.characters.every((character, index) => sameCharacter(character, after.row.characters[index]!)),
);

const CharacterRowView = memo(
  function CharacterRowView({ character, currentAvg }: { character: CharacterRow; currentAvg: number | undefined }) {
    const [open, setOpen] = useState(false);
    const score = character.score;
    const classToken = textField(score, "resolvedClassName") ?? character.classFile;
    const average = numberField(score, "currentAvg");
    const difficulty = difficultyLook(textField(score, "currentDifficulty"));
    const highest = numberField(objectField(score, "raiderioHighestRun"), "level");
    const rioScore = numberField(score, "raiderioScore");
    const behavioural = behaviouralOf(score);
    const grade = behavioural ? behaviourGrade(behavioural) : undefined;
    const toggle = () => setOpen((current) => !current);
    return (
      <div data-character={character.key} className="border-t">
        <div
          role="button"
          tabIndex={0}
          aria-expanded={open}
          onClick={toggle}
          onKeyDown={(event) => {
            if (event.key === "Enter" || event.key === " ") {
              event.preventDefault();
              toggle();
            }
          }}
          className="flex cursor-pointer items-center gap-2 px-3 py-1.5 text-sm hover:bg-[var(--bg-hover)]"
        >
          <ClassPill classToken={classToken} />
          <RolePill role={character.role} />
          <span className="font-medium" style={{ color: classLook(classToken).color }}>
            {character.fullName}
          </span>
          {character.realmRegion && (
            <span
              data-realm-tag
              className="mono rounded border px-1 text-[10px]"
              title={regionDescription(character.realmRegion)}
            >
              {character.realmRegion}
            </span>
          )}
          <span className="text-[var(--text-secondary)]">
            {character.specName ?? specNameOf(character.specId) ?? ""}
          </span>
          <span className={`ml-auto ${FIGURE}`} title="Raider.IO M+ score" style={{ color: raiderioScoreColor(score) }}>
            {rioScore === undefined ? "—" : Math.round(rioScore)}
          </span>
          <span className={FIGURE} title="Highest key">
            {highest === undefined ? "—" : `+${highest}`}
          </span>
          <span className={FIGURE} title="Coverage" data-coverage>
            {`${numberField(score, "currentBossesSeen") ?? 0}/${numberField(score, "currentBossesTotal") ?? 0}`}
          </span>
          <span className="mono w-4 shrink-0 text-center" style={{ color: difficulty.color }} title={difficulty.label}>
            {difficulty.label.charAt(0)}
          </span>
          <span className={FIGURE} data-average style={{ color: parseColor(average) }}>
            {character.loading ? "…" : average === undefined ? "—" : oneDecimal(average)}
          </span>
          <span
            className={FIGURE}
            data-behaviour
            title={behaviourTooltip(score)}
            style={{ color: grade === undefined ? undefined : behaviourLook(grade).color }}
          >
            {character.loading ? "…" : grade === undefined ? "—" : Math.round(grade)}
          </span>
          <RecommendationPill value={recommendationOf(score)} loading={character.loading} />
        </div>
        {open && <CharacterDetail character={character} currentAvg={currentAvg} />}
      </div>
    );
  },
  (before, after) => sameCharacter(before.character, after.character) && before.currentAvg === after.currentAvg,
);
