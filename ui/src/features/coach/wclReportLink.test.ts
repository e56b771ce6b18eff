import { describe, expect, it } from "vitest";
import { buildWclAnalysisRequest, parseWclReportUrl } from "@/features/coach/wclReportLink";

const parsed = (input: string) => {
  const result = parseWclReportUrl(input);
  if (!result.ok) throw new Error(result.error);
  return result.link;
};

describe("Warcraft Logs report links", () => {
  it.each([
    ["https://www.warcraftlogs.com/reports/AbC123", "AbC123", undefined, undefined],
    ["https://www.warcraftlogs.com/reports/AbC123#fight=7&type=damage-done", "AbC123", 7, undefined],
    ["https://warcraftlogs.com/reports/AbC123?fight=last", "AbC123", undefined, "last"],
    ["WWW.WarcraftLogs.com/report/AbC123", "AbC123", undefined, undefined],
    ["https://www.warcraftlogs.com/r/AbC123/12", "AbC123", 12, undefined],
    ["https://www.warcraftlogs.com/r/AbC123/12?fight=3#fight=5", "AbC123", 3, undefined],
    ["https://www.warcraftlogs.com/r/AbC123/12#fight=5", "AbC123", 5, undefined],
    ["https://www.warcraftlogs.com/reports/AbC123?fight=#fight=9", "AbC123", 9, undefined],
    ["https://www.warcraftlogs.com/AbC123", "AbC123", undefined, undefined],
  ])("reads %s", (input, code, fightId, fightLabel) => {
    const link = parsed(input);
    expect(link.reportCode).toBe(code);
    expect(link.fightId).toBe(fightId);
    expect(link.fightLabel).toBe(fightLabel);
  });

  it("adds the scheme when it is missing and keeps the trimmed input", () => {
    const link = parsed("  www.warcraftlogs.com/reports/AbC123#fight=7 ");
    expect(link.raw).toBe("www.warcraftlogs.com/reports/AbC123#fight=7");
    expect(link.normalizedUrl).toBe("https://www.warcraftlogs.com/reports/AbC123#fight=7");
  });

  it.each([
    ["   ", "Paste a Warcraft Logs report URL."],
    ["https://www.warcraft logs.com/reports/AbC123", "That does not look like a valid URL."],
    ["https://www.example.com/reports/AbC123", "Use a warcraftlogs.com report URL."],
    ["https://fakewarcraftlogs.com/reports/AbC123", "Use a warcraftlogs.com report URL."],
    ["https://www.warcraftlogs.com/reports", "Could not find the Warcraft Logs report code in that URL."],
    ["https://www.warcraftlogs.com/user/AbC123", "Could not find the Warcraft Logs report code in that URL."],
    ["https://www.warcraftlogs.com/reports/AbC-123", "Could not find the Warcraft Logs report code in that URL."],
  ])("refuses %j", (input, error) => {
    expect(parseWclReportUrl(input)).toEqual({ ok: false, error });
  });
});

describe("Warcraft Logs analysis request", () => {
  it("names the fight id, all phases and the full wipe review by default", () => {
    const lines = buildWclAnalysisRequest(
      parsed("https://www.warcraftlogs.com/reports/AbC123#fight=12"),
      "",
      "all",
    ).split("\n");
    expect(lines).toHaveLength(7);
    expect(lines[0]).toBe("[target=specific-wcl-url, reportCode=AbC123, fightId=12]");
    expect(lines[1]).toBe("Warcraft Logs URL: https://www.warcraftlogs.com/reports/AbC123#fight=12");
    expect(lines[3]).toMatch(/^The URL points to a specific fight\./);
    expect(lines[4]).toBe("Phase filter: all phases.");
    expect(lines[5]).toMatch(/^User focus: full wipe review\./);
  });

  it("names a fight label, the phase and the trimmed focus", () => {
    const text = buildWclAnalysisRequest(
      parsed("https://www.warcraftlogs.com/reports/AbC123?fight=last"),
      "  tank deaths ",
      "P2",
    );
    const lines = text.split("\n");
    expect(lines[0]).toBe("[target=specific-wcl-url, reportCode=AbC123, fight=last]");
    expect(lines[3]).toMatch(/^The URL does not include a numeric fight id\./);
    expect(lines[4]).toBe("Phase filter: P2.");
    expect(lines[5]).toBe("User focus: tank deaths");
    expect(text.endsWith("\n")).toBe(false);
  });

  it("treats fight 0 as no fight", () => {
    const lines = buildWclAnalysisRequest(
      parsed("https://www.warcraftlogs.com/reports/AbC123#fight=0"),
      "",
      "all",
    ).split("\n");
    expect(lines[0]).toBe("[target=specific-wcl-url, reportCode=AbC123]");
    expect(lines[3]).toMatch(/^The URL does not include a numeric fight id\./);
  });
});
