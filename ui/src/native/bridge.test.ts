import { errorText, invoke, listen } from "@/native/bridge";
import { COACH_FINDING_CHANNEL, UPDATE_PROGRESS_CHANNEL } from "@/native/eventChannels";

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
  // A finding the coach service sent is checked to be an object before its members are read.
  const finding = listen(COACH_FINDING_CHANNEL, ({ payload }) =>
    typeof payload === "object" && payload !== null && !Array.isArray(payload) ? payload.guildSlug : null,
  );
  // @ts-expect-error the service's event may be any JSON value until it is checked
  const uncheckedFinding = listen(COACH_FINDING_CHANNEL, ({ payload }) => payload.guildSlug);
  return [progress, wrongPayload, unknownChannel, finding, uncheckedFinding];
}

// Never called: only the type checker reads these.
export function typesOfTheCommands(): Promise<unknown>[] {
  const windows: Promise<string[]> = invoke("plugin:window|get_all_windows");
  const picked: Promise<string | string[] | null> = invoke("plugin:dialog|open", { directory: true });
  // @ts-expect-error the save dialog answers a path or null, not a list
  const wrongAnswer: Promise<string[]> = invoke("plugin:dialog|save", {});
  // @ts-expect-error a window's label is a text
  const wrongArgument = invoke("plugin:window|show", { label: 5 });
  // @ts-expect-error a window operation needs the window's label
  const missingArgument = invoke("plugin:window|close");
  // @ts-expect-error an edge is one of the eight compass names
  const wrongWord = invoke("plugin:window|start_resize_dragging", { label: "main", value: "southeast" });
  // @ts-expect-error the page never calls a tooling command
  const tooling = invoke("sync_toolkit");
  return [windows, picked, wrongAnswer, wrongArgument, missingArgument, wrongWord, tooling];
}
