import type { CSSProperties, ReactNode } from "react";
import { classColor } from "@/features/coach/classColors";
import { CoachInlineText } from "@/features/coach/CoachInlineText";
import { severityBadge } from "@/features/coach/severityLook";
import { Badge } from "@/kit/badge";
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "@/kit/table";

// Drawing pieces the current and the older frame components have in common.
export function SeverityBadge({ severity }: { severity: string }) {
  return <Badge variant={severityBadge(severity)}>{severity}</Badge>;
}

export function Tags({ tags }: { tags: (string | undefined)[] }) {
  const shown = tags.filter((tag): tag is string => !!tag);
  if (shown.length === 0) return null;
  return (
    <>
      {shown.map((tag, index) => (
        <Badge key={index} variant="outline">
          {tag}
        </Badge>
      ))}
    </>
  );
}

// The severity badge, then the scope and phase tags, at the right of a frame's head.
export function SeverityTags({ severity, scope, phase }: { severity: string; scope?: string; phase?: string }) {
  return (
    <div className="flex flex-wrap items-start gap-1">
      <SeverityBadge severity={severity} />
      <Tags tags={[scope, phase]} />
    </div>
  );
}

export function Subtitle({ text }: { text: string | undefined }) {
  return text ? (
    <h4 className="coach-subtitle">
      <CoachInlineText text={text} />
    </h4>
  ) : null;
}

// A secondary line of marked-up text; nothing when there is no text.
export function MutedLine({ text }: { text: string | undefined }) {
  return text ? (
    <div className="coach-muted">
      <CoachInlineText text={text} />
    </div>
  ) : null;
}

// A lane's title and description above its content.
export function LaneHeading({ title, description }: { title?: string; description?: string }) {
  if (!title && !description) return null;
  return (
    <div>
      <Subtitle text={title} />
      {description && (
        <p className="coach-muted">
          <CoachInlineText text={description} />
        </p>
      )}
    </div>
  );
}

export function LabelOverDetail({ label, detail }: { label: string; detail?: string }) {
  return (
    <>
      <div>
        <CoachInlineText text={label} />
      </div>
      <MutedLine text={detail} />
    </>
  );
}

// An evidence table with these column heads over its rows.
export function EvidenceTableFrame({ headers, children }: { headers: readonly string[]; children: ReactNode }) {
  return (
    <Table>
      <TableHeader>
        <TableRow>
          {headers.map((header, index) => (
            <TableHead key={index}>{header}</TableHead>
          ))}
        </TableRow>
      </TableHeader>
      <TableBody>{children}</TableBody>
    </Table>
  );
}

// The first cell of an evidence row: its label over its detail.
export function EvidenceLabelCell({ label, detail }: { label: string; detail?: string }) {
  return (
    <TableCell>
      <LabelOverDetail label={label} detail={detail} />
    </TableCell>
  );
}

export function EvidenceSourceCell({ source }: { source?: string }) {
  return <TableCell>{source ? <CoachInlineText text={source} /> : "session"}</TableCell>;
}

// Who does an action and when.
export function OwnerTimingBadges({ owner, timing }: { owner?: string; timing?: string }) {
  return (
    <>
      {owner && (
        <Badge variant="outline">
          <CoachInlineText text={owner} />
        </Badge>
      )}
      {timing && (
        <Badge variant="secondary">
          <CoachInlineText text={timing} />
        </Badge>
      )}
    </>
  );
}

// A player's name in its class colour, then the class and role badges.
export function PlayerName({
  name,
  className,
  role,
  as: Name,
}: {
  name: string;
  className?: string;
  role?: string;
  as: "strong" | "span";
}) {
  const colour: CSSProperties = { color: classColor(className) };
  return (
    <>
      <Name style={colour}>
        <CoachInlineText text={name} />
      </Name>
      {className && <Badge variant="outline">{className}</Badge>}
      {role && <Badge variant="secondary">{role}</Badge>}
    </>
  );
}

export function PatternList({ patterns }: { patterns: readonly string[] | undefined }) {
  if (!patterns || patterns.length === 0) return null;
  return (
    <ul className="coach-bullets">
      {patterns.map((pattern, index) => (
        <li key={index}>
          <CoachInlineText text={pattern} />
        </li>
      ))}
    </ul>
  );
}
