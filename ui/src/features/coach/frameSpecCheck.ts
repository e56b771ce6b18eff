import { validateSpec, type Spec, type UIElement } from "@json-render/core";
import { z } from "zod";
import { COMPONENT_NAMES } from "@/features/coach/frameCatalog";
import { isJsonObject } from "@/features/coach/frameFormats";
import { COMPONENT_PROPS, type ComponentName } from "@/features/coach/frameProps";
import { isolate } from "@/kit/isolate";

// The check every coach spec passes before any of it is drawn. The first problem found is the one reported.
const MAX_ELEMENTS = 120;
const MAX_CHILDREN = 30;
const MAX_KEY_LENGTH = 80;

export type CheckedSpec = Spec & { elements: Record<string, UIElement<ComponentName>> };
export type CheckedFrameData = { spec: CheckedSpec; state: Record<string, unknown>; summary?: string };
export type CheckResult<T> = { ok: true; value: T } | { ok: false; message: string };

const specShape = z.object({
  root: z.string(),
  elements: z.record(
    z.string(),
    z.object({
      type: z.enum(COMPONENT_NAMES),
      props: z.unknown(),
      children: z.array(z.string()).optional(),
      visible: z.unknown().optional(),
      repeat: z.unknown().optional(),
    }),
  ),
});

const repeatShape = z.object({ statePath: z.string().startsWith("/"), key: z.string().max(MAX_KEY_LENGTH).optional() });
const stateShape = z.record(z.string(), z.unknown()).optional();
const summaryShape = z.string().trim().max(1200).optional();

const fail = (message: string): CheckResult<never> => ({ ok: false, message });

function issuePath(path: readonly PropertyKey[]): string {
  return path.map(String).join(".");
}

function firstIssue(error: z.ZodError): z.core.$ZodIssue {
  return error.issues[0]!;
}

// Structural problems the rendering library knows of; a loop of children is refused too, as drawing it never ends.
const TREE_ISSUES = new Set(["missing_root", "root_not_found", "missing_child"]);

function treeProblem(spec: CheckedSpec): string | null {
  const issue = validateSpec(spec).issues.find(
    (candidate) => candidate.severity === "error" && TREE_ISSUES.has(candidate.code),
  );
  if (issue) {
    if (!issue.message) return "data.spec is structurally invalid";
    return issue.elementKey !== undefined
      ? `data.spec.elements.${issue.elementKey}: ${issue.message}`
      : `data.spec: ${issue.message}`;
  }
  const loop = childLoop(spec);
  return loop === null ? null : `data.spec.elements.${loop}: Element "${loop}" is its own descendant.`;
}

function childLoop(spec: CheckedSpec): string | null {
  const done = new Set<string>();
  const onPath = new Set<string>();
  const visit = (key: string): string | null => {
    if (onPath.has(key)) return key;
    if (done.has(key)) return null;
    onPath.add(key);
    for (const child of spec.elements[key]?.children ?? []) {
      const found = visit(child);
      if (found !== null) return found;
    }
    onPath.delete(key);
    done.add(key);
    return null;
  };
  for (const key of Object.keys(spec.elements)) {
    const found = visit(key);
    if (found !== null) return found;
  }
  return null;
}

export function validateFrameSpec(spec: unknown): CheckResult<CheckedSpec> {
  if (!isJsonObject(spec)) return fail("data.spec must be an object");

  const shaped = specShape.safeParse(spec);
  if (!shaped.success) {
    const issue = firstIssue(shaped.error);
    const path = issuePath(issue.path);
    if (issue.path.length === 3 && issue.path[0] === "elements" && issue.path[2] === "type") {
      return fail(`data.spec.${isolate(path)} must be one of: ${COMPONENT_NAMES.join(", ")}`);
    }
    return fail(`${path ? `data.spec.${isolate(path)}` : "data.spec"}: ${issue.message || "invalid json-render spec"}`);
  }

  const elements = spec.elements;
  if (!isJsonObject(elements)) return fail("data.spec.elements must be an object");
  const entries = Object.entries(shaped.data.elements);
  if (entries.length === 0) return fail("data.spec.elements must contain at least one element");
  if (entries.length > MAX_ELEMENTS) return fail(`data.spec.elements must contain at most ${MAX_ELEMENTS} elements`);

  const checked: Record<string, UIElement<ComponentName>> = {};
  for (const [key, element] of entries) {
    if (key.length < 1 || key.length > MAX_KEY_LENGTH) return fail(`element key ${key} must be 1-80 chars`);
    const where = `data.spec.elements.${key}`;
    if (!isJsonObject(element.props)) return fail(`${where}.props must be an object`);
    const props = COMPONENT_PROPS[element.type].safeParse(element.props);
    if (!props.success) {
      const issue = firstIssue(props.error);
      const path = issue.path.length > 0 ? `.${issuePath(issue.path)}` : "";
      return fail(`${where}.props${path}: ${issue.message || "invalid component props"}`);
    }
    const next: UIElement<ComponentName> = { type: element.type, props: props.data as Record<string, unknown> };
    if (element.children !== undefined) {
      if (element.children.length > MAX_CHILDREN)
        return fail(`${where}.children must have at most ${MAX_CHILDREN} items`);
      const bad = element.children.findIndex((child) => child.length < 1 || child.length > MAX_KEY_LENGTH);
      if (bad >= 0) return fail(`${where}.children[${bad}] must be a 1-80 char string`);
      next.children = element.children;
    }
    if (element.visible !== undefined) next.visible = element.visible as UIElement["visible"];
    if (element.repeat !== undefined) {
      const repeat = repeatShape.safeParse(element.repeat);
      if (!repeat.success) {
        const issue = firstIssue(repeat.error);
        const path = issue.path.length > 0 ? `.${issuePath(issue.path)}` : "";
        return fail(`${where}.repeat${path}: ${issue.message || "invalid repeat binding"}`);
      }
      next.repeat = repeat.data as UIElement["repeat"];
    }
    checked[key] = next;
  }

  const result: CheckedSpec = { root: shaped.data.root, elements: checked };
  const problem = treeProblem(result);
  return problem === null ? { ok: true, value: result } : fail(problem);
}

export function checkFrameData(data: unknown): CheckResult<CheckedFrameData> {
  const source = isJsonObject(data) ? data : {};
  const spec = validateFrameSpec(source.spec);
  if (!spec.ok) return spec;
  const state = stateShape.safeParse(source.state);
  if (!state.success) return fail(firstIssue(state.error).message);
  const summary = summaryShape.safeParse(source.summary);
  if (!summary.success) return fail(firstIssue(summary.error).message);
  return { ok: true, value: { spec: spec.value, state: state.data ?? {}, summary: summary.data } };
}
