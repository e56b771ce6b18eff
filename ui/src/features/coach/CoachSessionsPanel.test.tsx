import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { installBridge } from "@tests/standInBridge";
import { CoachSessionsPanel } from "@/features/coach/CoachSessionsPanel";
import { fightActionLabel, fightDetails, formatFightDuration } from "@/features/coach/reportFormat";
import type { CoachReportFight } from "@/native/records";
import { isolate } from "@/kit/isolate";

const GUILD = "us/illidan/emberwake";
const report = (code: string, title: string, zoneName: string | null = null) => ({
  code,
  title,
  startTime: 0,
  endTime: 0,
  zoneId: null,
  zoneName,
});
const fight = (fields: Partial<CoachReportFight>): CoachReportFight => ({
  id: 3,
  name: "Tolvar",
  encounterId: 1,
  startTime: 0,
  endTime: 0,
  durationMs: 307_400,
  kill: false,
  ...fields,
});

describe("coach report formats", () => {
  it.each([
    [fight({ bossPercentage: 12.34 }), "12.3% · 5:07", `${isolate("Tolvar")} · 12.3% · 5:07`],
    [
      fight({ kill: true, difficultyLabel: "mythic" }),
      `${isolate("Mythic")} · Kill · 5:07`,
      `${isolate("Tolvar")} · Kill · 5:07`,
    ],
    [fight({ durationMs: 0 }), "?% · 0:00", `${isolate("Tolvar")} · ?% · 0:00`],
  ])("writes a fight's details and label", (value, details, label) => {
    expect(fightDetails(value)).toBe(details);
    expect(fightActionLabel(value)).toBe(label);
  });

  it("rounds durations to whole seconds", () => {
    expect(formatFightDuration(59_600)).toBe("1:00");
    expect(formatFightDuration(Number.NaN)).toBe("0:00");
  });
});

describe("coach sessions panel", () => {
  beforeEach(() => window.localStorage.clear());

  it("asks for a guild and calls nothing without one", async () => {
    const bridge = installBridge({});
    render(<CoachSessionsPanel guildSlug={null} onPickReport={vi.fn()} onPickFight={vi.fn()} />);
    await userEvent.click(screen.getByRole("button", { name: /Sessions/ }));
    expect(screen.getByText("Enter a guild slug above to browse recent reports.")).toBeInTheDocument();
    expect(window.localStorage.getItem("qmw.coach.sessions.open")).toBe("1");
    expect(bridge.calls).toEqual([]);
  });

  it("loads the reports once when opened, lists fights on expansion and hands back report and fight links", async () => {
    window.localStorage.setItem("qmw.coach.sessions.open", "1");
    const bridge = installBridge({
      coach_list_guild_reports: () => ({
        guildSlug: GUILD,
        reports: [report("AbC123", "  Tuesday raid "), report("Zz9", "", null)],
      }),
      coach_list_report_fights: () => ({ reportCode: "AbC123", fights: [fight({ id: 12, bossPercentage: 40 })] }),
    });
    const onPickReport = vi.fn();
    const onPickFight = vi.fn();
    render(<CoachSessionsPanel guildSlug={GUILD} onPickReport={onPickReport} onPickFight={onPickFight} />);
    await waitFor(() => expect(screen.getByTestId("coach-sessions-summary")).toHaveTextContent("2 reports"));
    expect(bridge.callsOf("coach_list_guild_reports")).toEqual([
      { name: "coach_list_guild_reports", args: { guildSlug: GUILD, limit: 12 } },
    ]);
    expect(screen.getByText("Untitled report")).toBeInTheDocument();

    await userEvent.click(screen.getByRole("button", { name: /Tuesday raid/ }));
    await userEvent.click(await screen.findByRole("button", { name: /Tolvar/ }));
    expect(onPickFight).toHaveBeenCalledWith(
      "https://www.warcraftlogs.com/reports/AbC123#fight=12",
      `${isolate("Tolvar")} · 40.0% · 5:07`,
    );
    await userEvent.click(screen.getByRole("button", { name: /Analyze whole report/ }));
    expect(onPickReport).toHaveBeenCalledWith("https://www.warcraftlogs.com/reports/AbC123", "Tuesday raid · AbC123");

    await userEvent.click(screen.getByRole("button", { name: /Tuesday raid/ }));
    await userEvent.click(screen.getByRole("button", { name: /Tuesday raid/ }));
    expect(bridge.callsOf("coach_list_report_fights")).toHaveLength(1);
    expect(bridge.callsOf("coach_list_guild_reports")).toHaveLength(1);
  });

  it("keeps an empty answer until Refresh, shows a failure, and starts afresh for another guild", async () => {
    window.localStorage.setItem("qmw.coach.sessions.open", "1");
    let fail = false;
    const bridge = installBridge({
      coach_list_guild_reports: (args) => {
        if (fail) throw "coach server returned 503 Service Unavailable: busy";
        return { guildSlug: args.guildSlug, reports: args.guildSlug === GUILD ? [] : [report("Qq1", "Other raid")] };
      },
    });
    const { rerender } = render(<CoachSessionsPanel guildSlug={GUILD} onPickReport={vi.fn()} onPickFight={vi.fn()} />);
    expect(await screen.findByText("No recent reports for this guild.")).toBeInTheDocument();
    expect(screen.getByTestId("coach-sessions-summary")).toHaveTextContent("no reports yet");

    fail = true;
    await userEvent.click(screen.getByRole("button", { name: "Refresh" }));
    expect(await screen.findByText("coach server returned 503 Service Unavailable: busy")).toBeInTheDocument();
    expect(screen.getByTestId("coach-sessions-summary")).toHaveTextContent("load error");

    fail = false;
    rerender(<CoachSessionsPanel guildSlug="eu/other/guild" onPickReport={vi.fn()} onPickFight={vi.fn()} />);
    const list = await screen.findByRole("list");
    expect(within(list).getByText("Other raid")).toBeInTheDocument();
    expect(bridge.callsOf("coach_list_guild_reports")).toHaveLength(3);
  });
});
