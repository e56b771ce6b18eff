import {
  abbreviateNumber,
  applicantRows,
  behaviourLook,
  behaviourTooltip,
  classLook,
  difficultyLook,
  encounterShortName,
  hideGroupMembers,
  inferRealmRegion,
  parseColor,
  scoreErrors,
  summaryCounts,
} from "@/features/scout/scoutHelpers";
import { chunksOf, scoringTarget, zoneSummaryText, zoneValueText } from "@/features/scout/scoutScoring";
import type { Applicant, ApplicantMember } from "@/shared/applicantSnapshot";
import { scoutSettings } from "@tests/fixtures/records";
import { isolate } from "@/kit/isolate";

const member = (fullName: string, extra: Partial<ApplicantMember> = {}): ApplicantMember => ({
  fullName,
  realmSlug: "stormrage",
  region: "US",
  classFile: "MAGE",
  specId: 63,
  role: "DAMAGER",
  itemLevel: 640,
  ...extra,
});
const applicant = (applicantId: number, members: ApplicantMember[], status = "applied"): Applicant => ({
  applicantId,
  status,
  members,
});

const settings = scoutSettings;

describe("applicant rows", () => {
  it("hides characters already in the group, dropping applicants left empty, and counts them", () => {
    const applicants = [
      applicant(1, [member("Aly-Stormrage"), member("Bex-Stormrage")]),
      applicant(2, [member("CAZ-Stormrage")]),
      applicant(3, []),
    ];
    const group = [
      { fullName: "caz-stormrage", realmSlug: "", classFile: "", role: "", specId: null },
      { fullName: "bex-STORMRAGE", realmSlug: "", classFile: "", role: "", specId: null },
    ];
    const { visible, hiddenCount } = hideGroupMembers(applicants, group);
    expect(visible.map((each) => [each.applicantId, each.members.map((m) => m.fullName)])).toEqual([
      [1, ["Aly-Stormrage"]],
    ]);
    expect(hiddenCount).toBe(2);
    expect(hideGroupMembers(applicants, []).visible).toBe(applicants);
  });

  it.each([
    ["one PASS beats a TAKE", ["PASS", "TAKE"], "PASS"],
    ["TAKE with REVIEW", ["TAKE", "REVIEW"], "REVIEW"],
    ["all TAKE", ["TAKE", "TAKE"], "TAKE"],
    ["no scores yet", [undefined], "REVIEW"],
    ["a TAKE and an unscored one", ["TAKE", undefined], "REVIEW"],
    ["no characters", [], "REVIEW"],
  ])("recommends %s", (_name, verdicts, expected) => {
    const members = verdicts.map((_, index) => member(`M${index}`));
    const scores = Object.fromEntries(
      verdicts.flatMap((verdict, index) => (verdict ? [[`7:M${index}:63`, { recommendation: verdict }]] : [])),
    );
    expect(applicantRows([applicant(7, members)], scores, new Set())[0]!.recommendation).toBe(expected);
  });

  it("keys characters by applicant, name and spec, and averages the present parses to one decimal", () => {
    const rows = applicantRows(
      [
        applicant(
          4,
          [member("A", { specId: 62 }), member("B", { realmSlug: "Quel'Thalas" }), member("C", { realmRegion: "EU" })],
          "",
        ),
      ],
      { "4:A:62": { currentAvg: 80.04, resolvedSpecName: "Arcane!" }, "4:B:63": { currentAvg: 71.1 } },
      new Set(["4:C:63"]),
    );
    const row = rows[0]!;
    expect(row.characters.map((c) => [c.key, c.realmRegion, c.specName, c.loading])).toEqual([
      ["4:A:62", undefined, "Arcane!", false],
      ["4:B:63", "LATAM", undefined, false],
      ["4:C:63", "EU", undefined, true],
    ]);
    expect(row.currentAvg).toBe(75.6);
    expect(row.statusText).toBe("Unknown");
  });

  it.each([
    ["applied", "Applied"],
    ["APPLIED", "Applied"],
    ["invited", "Invited"],
    ["tentative", "Tentative"],
    ["", "Unknown"],
  ])("shows the status %j as %s", (status, text) => {
    expect(applicantRows([applicant(1, [member("A")], status)], {}, new Set())[0]!.statusText).toBe(text);
  });

  it("counts verdicts and lists only service errors with a detail", () => {
    const rows = applicantRows(
      [
        applicant(1, [member("A")]),
        applicant(2, [member("B")]),
        applicant(3, [member("C")]),
        applicant(4, [member("D")]),
      ],
      {
        "1:A:63": { recommendation: "TAKE" },
        "2:B:63": { recommendation: "PASS" },
        "3:C:63": { recommendation: "maybe" },
      },
      new Set(),
    );
    expect(summaryCounts(rows)).toEqual({ take: 1, pass: 1, review: 2, total: 4 });
    const errors = scoreErrors({
      a: { reasonCode: "review_api_error", errorDetail: "429 from Warcraft Logs" },
      b: { reasonCode: "review_api_error", errorDetail: "" },
      c: { reasonCode: "low_parse", errorDetail: "x" },
    });
    expect(errors).toEqual([{ reasonCode: "review_api_error", errorDetail: "429 from Warcraft Logs" }]);
  });
});

describe("display tables", () => {
  it.each([
    ["Quel'Thalas", "LATAM"],
    ["Tol  Barad", "LATAM"],
    ["Jubei’Thos", "OCE"],
    ["frostmourne", "OCE"],
    ["stormrage", undefined],
  ])("places the realm %s in %s", (slug, region) => {
    expect(inferRealmRegion(slug)).toBe(region);
  });

  it.each([
    ["WARRIOR", "#C69B6D", "WAR"],
    ["death knight", "#C41E3A", "DK"],
    ["demonhunter", "#A330C9", "DH"],
    ["EVOKER", "#33937F", "EVO"],
    ["Tinker", "#888", "TIN"],
  ])("looks up the class %s", (token, color, label) => {
    expect(classLook(token)).toEqual({ color, label });
  });

  it.each([
    [undefined, "var(--text-tertiary)"],
    [100, "#e5cc80"],
    [99, "#e268a8"],
    [95, "#ff8000"],
    [94.9, "#a335ee"],
    [50, "#0070ff"],
    [25, "#1eff00"],
    [24.9, "#666666"],
  ])("colours the parse %s", (percentile, color) => {
    expect(parseColor(percentile)).toBe(color);
  });

  it.each([
    ["Mythic", "#ff8000", "Mythic"],
    ["heroic", "#a335ee", "Heroic"],
    ["normal", "#1eff00", "Normal"],
    ["Looking For Raid", "var(--text-secondary)", "LFR"],
    ["story", "var(--text-secondary)", "story"],
    [undefined, "var(--text-tertiary)", "—"],
  ])("labels the difficulty %s", (difficulty, color, label) => {
    expect(difficultyLook(difficulty)).toEqual({ color, label });
  });

  it.each([
    [1234567, "1.23M"],
    [12345, "12.3K"],
    [999, "999"],
    [undefined, "n/a"],
  ])("abbreviates %s as %s", (value, text) => {
    expect(abbreviateNumber(value)).toBe(text);
  });

  it.each([
    ["Vexie, the Geargrinder", "Vexi"],
    ["Rik's Reverb", "Rik"],
    ["  One-Armed Bandit", "One"],
    ["Ky", "Ky"],
    ["", "—"],
  ])("shortens the encounter %j to %s", (name, short) => {
    expect(encounterShortName(name)).toBe(short);
  });

  it.each([
    [70, "good", "Above peers"],
    [40, "mid", "On par"],
    [39.9, "bad", "Below peers"],
  ])("rates a behaviour score of %d", (score, tone, label) => {
    expect(behaviourLook(score)).toMatchObject({ tone, label });
  });

  it("writes the RunAssessor breakdown only for RunAssessor data", () => {
    expect(
      behaviourTooltip({
        behavioral: {
          source: "runassessor",
          combinedScore: 71.6,
          damageScore: 80.2,
          interruptsScore: 50,
          deathsScore: 90.5,
        },
      }),
    ).toBe("RunAssessor 72 · damage 80 · interrupts 50 · deaths 91");
    expect(
      behaviourTooltip({
        behavioral: {
          source: "runassessor",
          runAssessment: 40,
          combinedScore: 1,
          selfSustainScore: 60,
          interruptsScore: 2,
          deathsScore: 3,
        },
      }),
    ).toBe("RunAssessor 40 · interrupts 2 · sustain 60 · deaths 3");
    expect(behaviourTooltip({ behavioral: { source: "other", combinedScore: 71 } })).toBe(
      "M+ RunAssessor — no data available",
    );
  });
});

describe("scoring texts", () => {
  const zones = [{ id: 44, name: "Liberation of Undermine", encounterCount: 8 }];
  it.each([
    [settings(), "heroic parses in the latest WCL zone", "Latest WCL zone · Heroic", "Latest"],
    [
      settings({ primaryZoneId: 44, parseDifficulty: "best" }),
      "best available parses in zone 44",
      `Zone 44 · ${isolate("Liberation of Undermine")} · Best available`,
      `Zone 44 · ${isolate("Liberation of Undermine")}`,
    ],
    [
      settings({ primaryZoneId: 46, primaryRaidSegment: "voidspire", parseDifficulty: "mythic" }),
      "mythic parses in zone 46",
      "Zone 46 · Mythic",
      "Zone 46 (voidspire)",
    ],
    [settings({ primaryZoneId: null }), "heroic parses in zone null", "No primary zone set", "Not set"],
    [settings({ primaryZoneId: 0 }), "heroic parses in zone 0", "No primary zone set", "Zone 0"],
  ])("names the target of %o", (config, target, summary, value) => {
    if (config.primaryZoneId !== null) expect(scoringTarget(config)).toBe(target);
    expect(zoneSummaryText(config, zones)).toBe(summary);
    expect(zoneValueText(config.primaryZoneId, config.primaryRaidSegment, zones)).toBe(value);
  });

  it("splits 50 members into chunks of 24, 24 and 2", () => {
    expect(chunksOf(Array.from({ length: 50 }, (_, i) => i)).map((chunk) => chunk.length)).toEqual([24, 24, 2]);
  });
});
