import { errorText, listen } from "@/native/bridge";
import { UPDATE_PROGRESS_CHANNEL } from "@/native/eventChannels";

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

// Never called: only the type checker reads these.
export function typesOfTheChannels(): Promise<unknown>[] {
  const progress = listen(UPDATE_PROGRESS_CHANNEL, ({ payload }) => payload.phase satisfies string);
  // @ts-expect-error a progress event carries its record, not a text
  const wrongPayload = listen(UPDATE_PROGRESS_CHANNEL, ({ payload }) => payload satisfies string);
  // @ts-expect-error no channel has this name
  const unknownChannel = listen("app-update://nothing", () => {});
  return [progress, wrongPayload, unknownChannel];
}
