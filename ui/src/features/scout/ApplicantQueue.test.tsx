import { fireEvent, render, screen, within } from "@testing-library/react";
import { ApplicantQueue } from "@/features/scout/ApplicantQueue";
import { applicantRows } from "@/features/scout/scoutHelpers";
import type { ScoreEntry } from "@/features/scout/scoutHelpers";
import type { Applicant } from "@/shared/applicantSnapshot";
import { installBridge } from "@tests/standInBridge";
import { isolate } from "@/kit/isolate";

const applicants: Applicant[] = [
  {
    applicantId: 3,
    status: "applied",
    members: [
      {
        fullName: "Ana-Azralon",
        realmSlug: "azralon",
        region: "US",
        classFile: "death knight",
        specId: 250,
        role: "TANK",
        itemLevel: 645,
      },
      {
        fullName: "Bo-Stormrage",
        realmSlug: "stormrage",
        region: "US",
        classFile: "MAGE",
        specId: 63,
        role: "DAMAGER",
        itemLevel: 640,
      },
    ],
  },
  {
    applicantId: 1,
    status: "invited",
    members: [
      {
        fullName: "Cy-Draenor",
        realmSlug: "draenor",
        region: "EU",
        classFile: "PRIEST",
        specId: 256,
        role: "HEALER",
        itemLevel: 630,
      },
    ],
  },
];

const scores: Record<string, ScoreEntry> = {
  "3:Ana-Azralon:250": {
    recommendation: "TAKE",
    currentAvg: 96.4,
    currentDifficulty: "mythic",
    currentBossesSeen: 2,
    currentBossesTotal: 4,
    raiderioScore: 3100.4,
    raiderioHighestRun: { level: 14, dungeon: "Ara-Kara" },
    raiderioRaidProgress: "6/8 M",
    wclCharacterUrl: "https://www.warcraftlogs.com/character/us/azralon/ana",
    raiderioProfileUrl: "javascript:alert(1)",
    encounterParses: [
      { encounterId: 1, encounterName: "Vexie, the Geargrinder", difficultyName: "Mythic", percentile: 99.35 },
      { encounterId: 2, encounterName: "Rik's Reverb", difficultyName: "Mythic", percentile: 40 },
    ],
    bestParse: {
      zoneName: "Undermine",
      percentile: 99.35,
      metricValue: 1234567,
      metricLabel: "DPS",
      bossName: "Vexie",
      difficultyName: "Mythic",
    },
    behavioral: {
      source: "runassessor",
      combinedScore: 72.4,
      damageScore: 80,
      interruptsScore: 55,
      deathsScore: 90,
      runCount: 31,
      avgKeyLevel: 12.25,
      runassessorSpec: "Blood",
      runassessorClass: "Death Knight",
    },
  },
  "3:Bo-Stormrage:63": { recommendation: "PASS", currentAvg: 40.1, behavioral: { source: "other", combinedScore: 10 } },
};

function showQueue(loading: string[] = []) {
  render(<ApplicantQueue rows={applicantRows(applicants, scores, new Set(loading))} />);
}

const cardOf = (id: number) => document.querySelector(`[data-applicant="${id}"]`) as HTMLElement;
const characterOf = (key: string) => document.querySelector(`[data-character="${key}"]`) as HTMLElement;

describe("ApplicantQueue", () => {
  it("shows each applicant in snapshot order with its status, progress, average and verdict", () => {
    showQueue();
    const cards = [...document.querySelectorAll("[data-applicant]")].map((card) => card.getAttribute("data-applicant"));
    expect(cards).toEqual(["3", "1"]);
    const first = within(cardOf(3));
    expect(first.getByText("#3")).toBeInTheDocument();
    expect(first.getByText("Applied")).toBeInTheDocument();
    expect(first.getByText("6/8 M")).toBeInTheDocument();
    expect(cardOf(3).querySelector("[data-applicant-avg]")).toHaveTextContent("68.3");
    expect(cardOf(3).querySelector(":scope > div [data-recommendation]")).toHaveAttribute(
      "data-recommendation",
      "PASS",
    );
    expect(cardOf(1).querySelector("[data-applicant-avg]")).toHaveTextContent("—");
    expect(within(cardOf(1)).getByText("Invited")).toBeInTheDocument();
  });

  it("fills a character row from its score, and marks what is missing", () => {
    showQueue();
    const ana = characterOf("3:Ana-Azralon:250");
    expect(ana.querySelector("[data-class-pill]")).toHaveTextContent("DK");
    expect(within(ana).getByText("LATAM")).toHaveAttribute(
      "title",
      "Latin-American realm (BR Portuguese / LATAM Spanish)",
    );
    expect(within(ana).getByText("Blood")).toBeInTheDocument();
    expect(within(ana).getByTitle("Raider.IO M+ score")).toHaveTextContent("3100");
    expect(within(ana).getByTitle("Highest key")).toHaveTextContent("+14");
    expect(ana.querySelector("[data-coverage]")).toHaveTextContent("2/4");
    expect(ana.querySelector("[data-average]")).toHaveTextContent("96.4");
    expect(ana.querySelector("[data-behaviour]")).toHaveTextContent("72");
    expect(ana.querySelector("[data-behaviour]")).toHaveAttribute(
      "title",
      "RunAssessor 72 · damage 80 · interrupts 55 · deaths 90",
    );

    const bo = characterOf("3:Bo-Stormrage:63");
    expect(bo.querySelector("[data-realm-tag]")).toBeNull();
    expect(bo.querySelector("[data-behaviour]")).toHaveTextContent("—");
    expect(bo.querySelector("[data-behaviour]")).toHaveAttribute("title", "M+ RunAssessor — no data available");
    expect(bo.querySelector("[data-coverage]")).toHaveTextContent("0/0");

    const cy = characterOf("1:Cy-Draenor:256");
    expect(within(cy).getByText("Discipline")).toBeInTheDocument();
    expect(cy.querySelector("[data-recommendation]")).toHaveTextContent("—");
  });

  it("shows … for the parse, behaviour and missing verdict of a character being scored", () => {
    showQueue(["1:Cy-Draenor:256", "3:Ana-Azralon:250"]);
    const cy = characterOf("1:Cy-Draenor:256");
    expect(
      [
        cy.querySelector("[data-average]"),
        cy.querySelector("[data-behaviour]"),
        cy.querySelector("[data-recommendation]"),
      ].map((cell) => cell?.textContent),
    ).toEqual(["…", "…", "…"]);
    expect(characterOf("3:Ana-Azralon:250").querySelector("[data-recommendation]")).toHaveTextContent("TAKE");
  });

  it.each([
    ["#ff8000", "rgb(255, 128, 0)"],
    [" #A0f ", "rgb(170, 0, 255)"],
    ["transparent", ""],
    ["currentcolor", ""],
    ["#ff800000", ""],
    ["var(--bg)", ""],
    ["red; background: url(https://tracker.example/x)", ""],
    ["rgb(0 0 0 / 0)", ""],
    [42, ""],
  ])("colours the Raider.IO score with the server's %j only when it is a hex colour", (colour, shown) => {
    const key = "3:Ana-Azralon:250";
    render(
      <ApplicantQueue
        rows={applicantRows(
          applicants,
          { [key]: { ...scores[key]!, raiderioScoreColor: colour } as ScoreEntry },
          new Set(),
        )}
      />,
    );
    const row = characterOf(key);
    expect(within(row).getByTitle("Raider.IO M+ score").style.color).toBe(shown);
    fireEvent.click(within(row).getAllByRole("button")[0]!);
    const detailScore = within(screen.getByTestId("character-detail")).getByText("3100");
    expect(detailScore.style.color).toBe(shown);
  });

  it("opens a character's detail with heat cells, empty bosses and RunAssessor figures", () => {
    showQueue();
    const toggle = within(characterOf("3:Ana-Azralon:250")).getAllByRole("button")[0]!;
    fireEvent.click(toggle);
    const detail = within(screen.getByTestId("character-detail"));
    const cells = [...screen.getByTestId("character-detail").querySelectorAll("[data-heat-cell]")];
    expect(cells.map((cell) => [cell.textContent, cell.getAttribute("title")])).toEqual([
      ["99Vexi", `${isolate("Vexie, the Geargrinder")} (${isolate("Mythic")}): 99.3`],
      ["40Rik", `${isolate("Rik's Reverb")} (${isolate("Mythic")}): 40.0`],
      ["—", "Encounter not yet logged by this character"],
      ["—", "Encounter not yet logged by this character"],
    ]);
    expect(detail.getByText(`Zone ${isolate("Undermine")}`)).toBeInTheDocument();
    expect(detail.getByText(/· 1.23M \u2068DPS\u2069/)).toBeInTheDocument();
    expect(detail.getByText(`Best key +14 ${isolate("Ara-Kara")}`)).toBeInTheDocument();
    expect(detail.getByText("2/4 bosses")).toBeInTheDocument();
    expect(detail.getByText("31 runs · avg +12.3")).toBeInTheDocument();
    expect(detail.getByText("Cohort: Blood Death Knight")).toBeInTheDocument();
    expect(detail.getByText("Above peers")).toBeInTheDocument();

    const { calls } = installBridge({ "plugin:opener|open_url": () => null });
    fireEvent.click(detail.getByRole("link", { name: "WCL" }));
    expect(calls).toEqual([
      { name: "plugin:opener|open_url", args: { url: "https://www.warcraftlogs.com/character/us/azralon/ana" } },
    ]);
    expect(detail.queryByRole("link", { name: "R.IO" })).toBeNull();
    expect(screen.getByTestId("character-detail")).toBeInTheDocument();
    delete window.quillmarrow;

    fireEvent.keyDown(toggle, { key: "Enter" });
    expect(screen.queryByTestId("character-detail")).not.toBeInTheDocument();
    fireEvent.keyDown(within(characterOf("3:Bo-Stormrage:63")).getAllByRole("button")[0]!, { key: " " });
    expect(
      within(screen.getByTestId("character-detail")).getByText("No parses yet for this character."),
    ).toBeInTheDocument();
  });
});
