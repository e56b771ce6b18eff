import { errorText } from "@/native/bridge";

describe("errorText", () => {
  const circular: Record<string, unknown> = {};
  circular.self = circular;

  it.each([
    ["a text as it is", "Manifest load failed: x", "Manifest load failed: x"],
    ["an error by its message", new Error("boom"), "boom"],
    ["an object by its JSON form", { code: 7, reason: "busy" }, '{"code":7,"reason":"busy"}'],
    ["a number by its JSON form", 42, "42"],
    ["undefined as plain text", undefined, "undefined"],
    ["a value JSON cannot write as plain text", circular, "[object Object]"],
  ])("shows %s", (_, error, expected) => {
    expect(errorText(error)).toBe(expected);
  });
});
