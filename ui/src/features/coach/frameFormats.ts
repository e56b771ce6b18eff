// Recognition of the three forms a finding's user interface travels in.
export type JsonObject = Record<string, unknown>;

export function isJsonObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function hasData(value: JsonObject): boolean {
  const data = value.data;
  return data !== undefined && data !== null && data !== false && data !== 0 && data !== "";
}

export function isCoachFrame(value: unknown): value is JsonObject & { data: unknown } {
  return isJsonObject(value) && value.v === 3 && value.kind === "coach-ui-frame" && hasData(value);
}

export function isCoachPanel(value: unknown): value is JsonObject & { data: unknown } {
  return isJsonObject(value) && value.v === 2 && value.kind === "coach-ui" && hasData(value);
}

export function isCoachCanvas(value: unknown): value is JsonObject & { ops: unknown[] } {
  return isJsonObject(value) && value.v === 1 && value.kind === "coach-ui-canvas" && Array.isArray(value.ops);
}
