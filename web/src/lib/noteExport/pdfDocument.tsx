// The A4 page layout of an exported summary, drawn by the PDF library.
import { Document, Font, Page, Path, StyleSheet, Svg, Text, View, pdf } from '@react-pdf/renderer';
import { boldRuns, type ExportDocument } from './exportDoc';

export const INTER_FILES = { 400: 'Inter-Regular.ttf', 600: 'Inter-SemiBold.ttf', 700: 'Inter-Bold.ttf' } as const;

let registeredFrom: string | null = null;

/** Registers the three Inter faces found under `base` (a URL folder or a file folder). */
export function registerInter(base: string): void {
  if (registeredFrom === base) return;
  Font.register({
    family: 'Inter',
    fonts: Object.entries(INTER_FILES).map(([weight, file]) => ({ src: `${base.replace(/\/$/, '')}/${file}`, fontWeight: Number(weight) })),
  });
  // Words are never split across lines.
  Font.registerHyphenationCallback((word) => [word]);
  registeredFrom = base;
}

const MUTED = '#6f6f6f';
const s = StyleSheet.create({
  page: { paddingTop: 48, paddingBottom: 56, paddingHorizontal: 48, fontFamily: 'Inter', fontSize: 10.5, lineHeight: 1.5, color: '#1f1f1f' },
  brand: { flexDirection: 'row', alignItems: 'center', marginBottom: 28 },
  brandWord: { fontSize: 15, fontWeight: 700, color: '#3d3d3d', letterSpacing: 0.2, marginLeft: 6 },
  title: { fontSize: 24, fontWeight: 700, lineHeight: 1.2 },
  subtitle: { fontSize: 10, fontWeight: 600, textTransform: 'uppercase', letterSpacing: 1, color: MUTED, marginTop: 6 },
  meta: { flexDirection: 'row', flexWrap: 'wrap', marginTop: 12 },
  metaItem: { flexDirection: 'row', marginRight: 18 },
  metaLabel: { fontSize: 9.5, color: MUTED, marginRight: 3 },
  metaValue: { fontSize: 9.5, fontWeight: 600 },
  rule: { borderBottomWidth: 1, borderBottomColor: '#e2e2e2', marginTop: 20, marginBottom: 8 },
  section: { marginTop: 18 },
  heading: { fontSize: 12.5, fontWeight: 600, color: '#3d3d3d', marginBottom: 4 },
  point: { flexDirection: 'row', marginTop: 6 },
  bullet: { width: 12, color: '#9a9a9a' },
  pointText: { flex: 1 },
  footer: { position: 'absolute', bottom: 28, left: 48, right: 48, textAlign: 'center', fontSize: 8.5, color: MUTED },
});

function Mark() {
  return (
    <Svg width={22} height={20} viewBox="0 0 22 20">
      <Path d="M2 3 L11 17 L20 3" stroke="#3d3d3d" strokeWidth={3} fill="none" />
    </Svg>
  );
}

export function ExportPdf({ doc }: { doc: ExportDocument }) {
  return (
    <Document title={doc.documentTitle} producer="Vantor" creator="Vantor">
      <Page size="A4" style={s.page}>
        <View style={s.brand} fixed={false}>
          <Mark />
          <Text style={s.brandWord}>Vantor</Text>
        </View>
        <Text style={s.title}>{doc.documentTitle}</Text>
        {doc.subtitle ? <Text style={s.subtitle}>{doc.subtitle}</Text> : null}
        {doc.meta.length ? (
          <View style={s.meta}>
            {doc.meta.map((m) => (
              <View key={m.label} style={s.metaItem}>
                <Text style={s.metaLabel}>{`${m.label}:`}</Text>
                <Text style={s.metaValue}>{m.value}</Text>
              </View>
            ))}
          </View>
        ) : null}
        <View style={s.rule} />
        {doc.sections
          .filter((sec) => sec.points.length > 0)
          .map((sec, i) => (
            <View key={`${i}-${sec.heading}`} style={s.section}>
              <Text style={s.heading} minPresenceAhead={48}>
                {sec.heading}
              </Text>
              {sec.points.map((p, k) => (
                <View key={k} style={s.point} wrap={false}>
                  <Text style={s.bullet}>•</Text>
                  <Text style={s.pointText}>
                    {boldRuns(p.text).map((r, j) => (
                      <Text key={j} style={r.bold ? { fontWeight: 700 } : undefined}>
                        {r.text}
                      </Text>
                    ))}
                  </Text>
                </View>
              ))}
            </View>
          ))}
        {doc.footer ? <Text style={s.footer} fixed>{doc.footer}</Text> : null}
      </Page>
    </Document>
  );
}

/** The PDF bytes of one document; the fonts must be registered first. */
export async function renderPdf(doc: ExportDocument): Promise<Uint8Array> {
  const blob = await pdf(<ExportPdf doc={doc} />).toBlob();
  return new Uint8Array(await blob.arrayBuffer());
}
