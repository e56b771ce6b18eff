import { describe, expect, it } from "vitest";
import { liveQuestionText, wclContext, wclQuestion } from "@/features/coach/askText";
import { exportedText, exportFileName } from "@/features/coach/findingsExport";

const LINK = "https://www.warcraftlogs.com/reports/AbC123#fight=12";

describe("coach questions", () => {
  it("prefixes a live question with its scope, phase and pull", () => {
    expect(liveQuestionText("encounter", "P2", "fight 12", "why do we wipe?")).toBe(
      "[scope=encounter, phase=P2, pull=fight 12] why do we wipe?",
    );
  });

  it("takes the question as the link when the link field is blank, with no focus", () => {
    const question = wclQuestion("  ", LINK, "all", "Marshal 14");
    expect(question).toMatchObject({ ok: true, status: "Marshal 14 analyzing WCL fight 12." });
    if (question.ok) expect(question.text.split("\n")[5]).toMatch(/^User focus: full wipe review\./);
  });

  it("uses the question as the focus when the link field is filled", () => {
    const question = wclQuestion("https://www.warcraftlogs.com/reports/AbC123", "tank deaths", "P3", "Marshal 14");
    expect(question).toMatchObject({ ok: true, status: "Marshal 14 analyzing WCL report." });
    if (question.ok) {
      expect(question.text.split("\n")[4]).toBe("Phase filter: P3.");
      expect(question.text.split("\n")[5]).toBe("User focus: tank deaths");
    }
  });

  it("shows the parser's message for a bad link", () => {
    expect(wclQuestion("https://example.com/reports/x", "", "all", "Marshal 14")).toEqual({
      ok: false,
      error: "Use a warcraftlogs.com report URL.",
    });
    expect(wclQuestion("", "", "all", "Marshal 14")).toEqual({ ok: false, error: "Paste a Warcraft Logs report URL." });
  });

  it.each([
    [LINK, "", { report: "AbC123", fight: "12" }],
    ["", `${LINK.replace("#fight=12", "?fight=last")}`, { report: "AbC123", fight: "last" }],
    ["not a link", LINK, { report: "pending" }],
    ["", "why?", { report: "pending" }],
  ])("shows the context of link %j and question %j", (link, question, expected) => {
    expect(wclContext(link, question)).toEqual(expected);
  });
});

describe("coach findings export", () => {
  it("names the file by the UTC time without milliseconds or colons", () => {
    expect(exportFileName("Marshal 14", new Date(Date.UTC(2026, 11, 15, 21, 4, 5, 678)))).toBe(
      "Marshal14-findings-2026-12-15T21-04-05Z.md",
    );
  });

  it("counts one finding in the singular", () => {
    expect(exportedText(1)).toBe("Exported 1 finding.");
    expect(exportedText(3)).toBe("Exported 3 findings.");
  });
});
