import { folderLabel, statusLineText, toServerDataWording } from "@/shared/statusText";

describe("status wording", () => {
  it("says server data for whole words of manifest only", () => {
    expect(toServerDataWording("Manifest load failed: bad manifest")).toBe("Server data load failed: bad server data");
    expect(toServerDataWording("Manifests and manifested stay")).toBe("Manifests and manifested stay");
  });

  it.each([
    ["settings", "ready", "Update service unavailable."],
    ["coach", "ready", "Marshal 14 ready."],
    ["check", "ready", "Ready to raid."],
    ["check", "attention", "Raid check needs attention."],
    ["packages", "setup", "Set up Quillmarrow."],
  ] as const)("hides update-service errors on %s in state %s", (view, state, expected) => {
    expect(statusLineText("GET https://svc/v1/app/linux/latest failed: 502", view, state)).toBe(expected);
    expect(statusLineText("The Quillmarrow Update Service is down", view, state)).toBe(expected);
  });

  it.each([
    ["ready", "Ready to raid."],
    ["attention", "Raid check needs attention."],
    ["setup", "Set up Quillmarrow."],
  ] as const)("shows the readiness state %s when no operation has anything to say", (state, expected) => {
    expect(statusLineText(null, "coach", state)).toBe(expected);
  });

  it("shows other texts in server-data wording", () => {
    expect(statusLineText("Manifest load failed: x", "settings", "ready")).toBe("Server data load failed: x");
  });

  it.each([
    ["C:\\Games\\World of Warcraft\\_retail_", "World of Warcraft/_retail_"],
    ["/home/u/Games/wow/World of Warcraft/_retail_/", "World of Warcraft/_retail_"],
    ["_retail_", "_retail_"],
    ["", "no folder selected"],
    ["//", "no folder selected"],
  ])("labels the folder %j as %j", (path, expected) => {
    expect(folderLabel(path)).toBe(expected);
  });
});
