import { PageFrame } from '../../src/components/PageFrame';

export default function Page() {
  return <PageFrame route="/clients/[id]" />;
}
